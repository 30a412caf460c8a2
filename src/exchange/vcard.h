#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The neutral contact record exchanged between the members and staff lists
// and the vCard writer and reader. Every slot is text, empty by default.
struct VCardContact {
    QString FamilyName;
    QString GivenName;
    QString AdditionalNames;
    QString HonorificPrefix;
    QString HonorificSuffix;
    QString Organisation;
    QString Title;
    QString Photo;
    QString HomePhone1;
    QString HomePhone2;
    QString HomeFax;
    QString WorkPhone1;
    QString WorkPhone2;
    QString WorkFax;
    QString HomeMobile1;
    QString HomeMobile2;
    QString WorkMobile1;
    QString WorkMobile2;
    QString HomeEmail1;
    QString HomeEmail2;
    QString HomeEmail3;
    QString HomeEmail4;
    QString WorkEmail1;
    QString WorkEmail2;
    QString WorkEmail3;
    QString WorkEmail4;
    QString HomeUrl;
    QString WorkUrl;
    QString HomeStreet;
    QString WorkStreet;
    QString HomeRegion;
    QString WorkRegion;
    QString HomeLocality;
    QString WorkLocality;
    QString HomeHouseNumber;
    QString WorkHouseNumber;
    QString HomePostalCode;
    QString WorkPostalCode;
    QString Label;
    QString Uid;
    QString UidLead;
    QString Note;
    QString Role;
    QString Revision;
    QString Birthday;
    QString Key;
    QString Geo;
    QString Categories;

    bool operator==(const VCardContact&) const = default;
};

// The text of one card (version 4.0, lines ending with CR LF, no empty
// line). Text values are escaped as the format requires; dates are written
// in the format's date form (19700201) when the slot holds a date.
QString WriteVCard(const VCardContact& contact);

// Every card of a file, in file order; a missing or unreadable file gives none.
QList<VCardContact> ReadVCardFile(const QString& path);
// The same on text already decoded.
QList<VCardContact> ReadVCardText(const QString& text);

// File bytes as text: UTF-8, with any byte that is not part of valid UTF-8
// read as ISO 8859-1 (files written by older versions); a leading BOM dropped.
QString DecodeVCardBytes(const QByteArray& bytes);

// A birthday or revision text as a date: the format's 19700201 and
// 1970-02-01 forms (a time after "T" ignored) and the day/month/year form of
// older files. Invalid when it is none of these.
QDate ParseVCardDate(const QString& text);
