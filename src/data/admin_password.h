#pragma once

#include <QString>

class Dataset;

// Passwords are kept as a salted, deliberately slow hash (Argon2id through
// libsodium) in its self-describing text form "$argon2id$v=19$m=...$salt$hash".

QString HashPassword(const QString& password);
bool IsPasswordHash(const QString& stored);
// The typed text against a stored hash, or against an old row that still
// holds the password as typed (compared exactly, letter case included).
bool PasswordMatches(const QString& stored, const QString& typed);

// The administrator password of the options row (`opzioni`, open).
// Empty means no password is asked.
bool AdministratorPasswordSet(const Dataset& opzioni);
// True when the typed text opens the program. An old row holding the plain
// password, or a hash made with weaker settings, is replaced by a fresh
// hash at once; a failure to write it is logged and asked again next time.
bool CheckAdministratorPassword(Dataset& opzioni, const QString& typed);
// Puts the new password's hash (or no password, for an empty text) into the
// row's edit buffer; the caller's save writes it with the other options.
void SetAdministratorPassword(Dataset& opzioni, const QString& password);
