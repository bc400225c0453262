#pragma once
// Small routines used throughout the system: picture paths, date and time literals,
// predicates on numbers and texts, the default event-type names, and the scrambling of
// stored link keys.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>

namespace korb {

// Full path of a picture of the data folder: "" for a name shorter than 4 characters or one
// that is not a bare file name ("/", "\" or ".." in it); names ending in "ico" (any case) lie
// in "icons/", others in "map/". An existing file whose name differs only in case is found.
QString PathImmagine(const QString& nome, const QString& PercorsoDb);

// "#" + month + "/" + day + "/" + year + "#", without leading zeros. Statements bind dates as
// parameters; this literal is for texts shown to a person and for old criteria files.
QString DataSQL(const QDate& data);
QString DataSQL(const QString& data);   // the text is read as a date first; "" when it is none
// "#" + time as "hh:mm" + "#".
QString FormatoOraSQL(const QTime& ora);
// Today's date in the short date format of the system with every digit replaced by "#".
QString DataNumerica(const QDate& oggi = QDate::currentDate());

// -1 for the panel models of the modular family (3, 5, 6), else 0.
int16_t IsTalvane(int16_t modello);
// Bit n (counted from 1) of `valore`: 0 or 1.
int16_t BitAttivo(int16_t valore, int n);
// -1 when the character of `testo` at 1-based `inizio` equals `altro`, else 0.
int16_t ConfrontaParte(const QString& testo, int inizio, const QString& altro);

// Prints on printer 3 an empty line, language text `numeroTesto` centred on 80 columns, and
// another empty line, within the caller's open job.
void StampaTitolo(int16_t numeroTesto);

// Names "Evento 01" .. for event types 1..n (index 0 unused).
QStringList NomiEventiBase(int numTipiEvento);

// Reversible scrambling of stored link keys: each character of the trimmed text replaced by
// a fixed substitution of its code, then one character of code 0 appended. Blank and control
// codes map to themselves, so the stored form never gains or loses blanks at its ends.
QString CodificaPassword(const QString& chiaro);
QString DecodificaPassword(const QString& codificato);

} // namespace korb
