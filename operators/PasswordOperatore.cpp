/*
 * Derives and checks the stored form of passwords. ImprontaPassword joins version, iteration
 * count, salt and digest into one text; VerificaPassword splits that text, repeats the derivation
 * with the stored salt and count, and compares the digests. Both go through the same digest
 * function, so a change to its folding or encoding would make the texts already stored stop
 * matching.
 */
#include "operators/PasswordOperatore.h"

#include "base/RegErrore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace korb {

namespace {

const QString Versione = QStringLiteral("pbkdf2-sha256");
constexpr int LunghezzaSale = 16;
constexpr int LunghezzaDigest = 32;
// A stored count outside these bounds is a damaged row, not a reason to spin for minutes.
constexpr int MinIterazioni = 1000, MaxIterazioni = 10000000;

// The text is folded here but not trimmed; ImprontaPassword trims before it calls.
QByteArray digest(const QString& testo, const QByteArray& sale, int iterazioni) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, testo.toCaseFolded().toUtf8(), sale,
                                              iterazioni, LunghezzaDigest);
}

// Equal length and bytes, in a time that does not depend on where they first differ.
bool uguali(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char d = 0;
    for (qsizetype i = 0; i < a.size(); ++i) d |= static_cast<unsigned char>(a[i] ^ b[i]);
    return d == 0;
}

} // namespace

// Two calls with the same password give different texts because of the salt, so a password can be
// checked only through VerificaPassword, not by comparing stored forms.
QString ImprontaPassword(const QString& password) {
    const QString p = password.trimmed();
    if (p.isEmpty()) return {};
    QByteArray sale(LunghezzaSale, Qt::Uninitialized);
    QRandomGenerator::system()->generate(sale.begin(), sale.end());
    // Base64 does not use '$', so the split in VerificaPassword finds exactly four fields. The
    // count travels with the digest, so raising IterazioniPassword leaves older texts verifiable.
    return QStringList{Versione, QString::number(IterazioniPassword), QString::fromLatin1(sale.toBase64()),
                       QString::fromLatin1(digest(p, sale, IterazioniPassword).toBase64())}
        .join(QLatin1Char('$'));
}

bool VerificaPassword(const QString& digitata, const QString& codificata) {
    if (codificata.isEmpty() || digitata.isEmpty()) return false;
    const QStringList parti = codificata.split(QLatin1Char('$'));
    bool numero = false;
    // The field count guards each index below; with another count the values stay empty and the
    // check that follows refuses the text.
    const int iterazioni = parti.size() == 4 ? parti[1].toInt(&numero) : 0;
    const auto b64 = QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors;
    const auto sale = parti.size() == 4 ? QByteArray::fromBase64Encoding(parti[2].toLatin1(), b64) : QByteArray::FromBase64Result{};
    const auto atteso = parti.size() == 4 ? QByteArray::fromBase64Encoding(parti[3].toLatin1(), b64) : QByteArray::FromBase64Result{};
    if (parti.size() != 4 || parti[0] != Versione || !numero || iterazioni < MinIterazioni || iterazioni > MaxIterazioni ||
        !sale || sale.decoded.isEmpty() || !atteso || atteso.decoded.size() != LunghezzaDigest) {
        RegErrore(0, 0, 0, QStringLiteral("VerificaPassword: stored password not readable"));
        return false;
    }
    return uguali(digest(digitata, sale.decoded, iterazioni), atteso.decoded);
}

} // namespace korb
