#pragma once
// Passwords are kept salted and one-way (Argon2id). Rows stored earlier in plain text still
// match, exactly and case-sensitively, until they are stored again.
#include <QString>

namespace circ {

// The stored form of a password (blanks around it removed first).
QString hashPassword(const QString& password);
// Whether `stored` is in the hashed form.
bool isHashedPassword(const QString& stored);
// Whether the typed password matches the stored value; a null stored value never matches.
bool passwordMatches(const QString& typed, const QString& stored, bool storedIsNull = false);

}  // namespace circ
