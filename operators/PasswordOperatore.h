#pragma once
// The stored form of a password: a salted PBKDF2-HMAC-SHA256 digest, never the password
// itself, in a versioned text
//     pbkdf2-sha256$<iterations>$<salt, base64>$<digest, base64>
// The digest is taken of the password trimmed and case-folded. A typed password is
// case-folded but not trimmed before it is compared, so another case passes and blanks
// around it fail. Used for the operators' passwords and the debug password setting.
#include <QString>

namespace korb {

inline constexpr int IterazioniPassword = 100000;

// The stored form of `password` with a fresh random salt (the link keys keep the reversible
// CodificaPassword of base/Routine.h, since a key must be usable). An empty password (after trimming)
// has the empty stored form: nothing matches it.
QString ImprontaPassword(const QString& password);
// Whether the typed text is the password of the stored form. False for the empty form, for a
// form of an unknown version, and for one whose fields cannot be read (logged).
bool VerificaPassword(const QString& digitata, const QString& codificata);

} // namespace korb
