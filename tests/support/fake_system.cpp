/*
 * A recording System for tests: each request appends its arguments to a list and returns the
 * answer the test configured, and the constructor installs this object until the destructor
 * restores the previous one.
 */
#include "fake_system.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

FakeSystem::FakeSystem() : previous_(&system()), tempFolder_(ownTemp_.path())
{
    setSystem(this);
}

FakeSystem::~FakeSystem()
{
    setSystem(previous_);
}

bool FakeSystem::open(const QString& target)
{
    opened_.append(target);
    return openResult_;
}

bool FakeSystem::startProgram(const QString& path, const QStringList& args)
{
    started_.append({path, args});
    return startResult_;
}

bool FakeSystem::acquireSingleInstance(const QString& name)
{
    singleInstanceNames_.append(name);
    return singleInstanceAvailable_;
}

bool FakeSystem::closeWindowByTitle(const QString& title)
{
    closedWindowTitles_.append(title);
    return closeWindowResult_;
}

const QList<FakeSystem::StartedProgram>& FakeSystem::waitForStarted(qsizetype count) {
    QDeadlineTimer deadline(2000);
    // Gives up after two seconds even if fewer programs started, so callers must compare the
    // returned list's size with count themselves.
    while (started_.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return started_;
}
