/*
 * Hashes passwords with libsodium and checks typed ones against a hash or plain text, told apart
 * by the stored value's prefix. Hashing and checking both trim the typed text and must keep doing
 * so alike.
 */
#include "common/core/Password.h"

#include <sodium.h>

#include <stdexcept>

namespace circ {

namespace {
void ensureSodium() {
  // sodium_init gives 1 when already started, so only a negative result is a failure.
  static const bool ok = sodium_init() >= 0;
  if (!ok) throw std::runtime_error("libsodium failed to start");
}
}  // namespace

QString hashPassword(const QString& password) {
  ensureSodium();
  const QByteArray pw = password.trimmed().toUtf8();
  char out[crypto_pwhash_STRBYTES];
  // The string written holds its own salt and limits, so changing the limits here leaves stored
  // hashes verifiable.
  if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while storing a password");
  return QString::fromLatin1(out);
}

bool isHashedPassword(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

bool passwordMatches(const QString& typed, const QString& stored, bool storedIsNull) {
  if (storedIsNull) return false;
  const QString t = typed.trimmed();
  if (isHashedPassword(stored)) {
    ensureSodium();
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = t.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
  }
  return t == stored;
}

}  // namespace circ
