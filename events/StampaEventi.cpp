/*
 * Turns queued event strings into fixed-width printed lines and sends them to the event printer.
 * PescaStampa opens the printer first and takes strings off the queue only once it is ready;
 * GetPrintEvento then cuts each string into its fields, looks up the key and its descriptions, and
 * builds the line from left to right. The date, time and column functions stand outside the class
 * and depend only on their arguments and the system locale, so they can be used without a queue or
 * a printer.
 */
#include "events/StampaEventi.h"

#include "base/Configurazione.h"
#include "base/NomiEventi.h"
#include "base/RegErrore.h"
#include "base/RigheStampa.h"
#include "events/DescrizioniEventi.h"
#include "events/StringaEvento.h"
#include "peripherals/ListaChiavi.h"
#include "platform/Numeri.h"
#include "platform/Stampa.h"

#include <QLocale>

namespace korb {

namespace {

constexpr int16_t Stampante = 1;
constexpr int16_t ErroriPrimaDelAvviso = 5;

void separatore(QString& riga, const OpzioniStampa& o) { AddSeparatore(riga, o.UsaSeparatore != 0, o.SeparatoreCampi); }

} // namespace

QString OraStampa(const QTime& ora, int16_t formato) {
    switch (formato) {
    case 0: return ora.toString(QStringLiteral("hh:mm:ss"));
    case 1: return ora.toString(QStringLiteral("hh:mm"));
    case 2: return QLocale::c().toString(ora, QStringLiteral("hh:mm AP"));
    case 3: {
        // The system's long time, without the time zone a QTime does not have.
        QString f = QLocale::system().timeFormat(QLocale::LongFormat);
        f.remove(QLatin1Char('t'));
        return QLocale::system().toString(ora, f.trimmed());
    }
    default: return {};
    }
}

QString DataStampa(const QDate& data, int16_t formato) {
    switch (formato) {
    case 0: return data.toString(QStringLiteral("dd/MM/yy"));
    case 1: return data.toString(QStringLiteral("dd/MM/yyyy"));
    case 2: return data.toString(QStringLiteral("MM/dd/yy"));
    case 3: return data.toString(QStringLiteral("MM/dd/yyyy"));
    case 4: return QLocale::system().toString(data, QLocale::ShortFormat);
    default: return {};
    }
}

void AggiungiDescrRiga(QString& riga, const OpzioniStampa& o, const QString& pannello, const QString& luogo) {
    if (o.ColonneStampa[0] == 1) {
        // An empty place gives its width to the panel, plus 1 for the separator position between
        // them: widths 20 and 15 make a column of 36.
        const int larghezza = luogo.isEmpty() ? o.LarghezzeStampa[0] + o.LarghezzeStampa[1] + 1 : o.LarghezzeStampa[0];
        riga += FormattaColonna(pannello, larghezza);
        separatore(riga, o);
    }
    // An empty place writes neither blanks nor a separator, since the panel column has already
    // taken its room.
    if (o.ColonneStampa[1] == 1 && !luogo.isEmpty()) {
        riga += FormattaColonna(luogo, o.LarghezzeStampa[1]);
        separatore(riga, o);
    }
}

void AggiungiStatoRiga(QString& riga, const OpzioniStampa& o, const NomiEventi& nomi, int16_t stato, int16_t tipo,
                       int16_t ausiliario, const QString& zona) {
    if (o.ColonneStampa[2] != 1) return;
    QString testo;
    if (stato == 2 || stato == 3)
        testo = QStringLiteral("PC->");
    else if (stato == 4)
        testo = QStringLiteral("AA->");
    testo += nomi.nome(tipo) + QStringLiteral(" ");
    // For type 38 the auxiliary field holds an event type, so its name is looked up in the same
    // table as the main one.
    if (tipo == 38) testo += nomi.nome(ausiliario) + QStringLiteral(" ");
    testo += zona;
    riga += FormattaColonna(testo, o.LarghezzeStampa[2]);
}

// All six arguments are kept as references, so the objects behind them must outlive this one.
StampaEventi::StampaEventi(Stampa& stampa, const OpzioniStampa& opzioni, const NomiEventi& nomi,
                           const TabellaChiavi& chiavi, const DescrizioniEventi& descrizioni, const Orologio& orologio)
    : stampa_(stampa), opzioni_(opzioni), nomi_(nomi), chiavi_(chiavi), descrizioni_(descrizioni), orologio_(orologio) {}

bool StampaEventi::PescaStampa() {
    if (CodaStampa.Conta() <= 0) return true;
    // Starts at 0 so that an opening that leaves it untouched counts as not ready and the queue is
    // kept.
    int16_t pronta = 0;
    stampa_.Apri(Stampante, pronta);
    if (pronta) {
        while (CodaStampa.Conta() > 0) stampa_.Riga(Stampante, 0, GetPrintEvento(CodaStampa.Pesca()), -1);
        stampa_.Chiudi(Stampante);
        return true;
    }
    // Nothing queued is ever dropped: the lines wait for the printer, and the warning comes
    // again at every fifth failure.
    if (ContaErroriStampa == ErroriPrimaDelAvviso) {
        RegErrore(0, 22, Stampante, QStringLiteral("PescaStampa"));
        // The reset comes before the increment below: failures one to five raise the counter from
        // 0 to 5, the sixth logs and leaves it at 1, and the next log comes at the eleventh.
        ContaErroriStampa = 0;
    }
    ++ContaErroriStampa;
    return false;
}

QString StampaEventi::GetPrintEvento(QByteArrayView s) const {
    Passi p(QStringLiteral("GetPrintEvento"));
    // Clamps each field to the string, so a short one never reads past its end: with 14
    // characters, campo(13, 13) yields one character and campo(26, 1) an empty view.
    const auto campo = [&](qsizetype da, qsizetype n) { return da < s.size() ? s.sliced(da, qMin(n, s.size() - da)) : QByteArrayView(); };
    const auto tipo = int16_t(Val(campo(1, 2)));
    const auto chiave = int16_t(Val(campo(3, 3)));
    const auto zona = int32_t(Val(campo(6, 5)));
    const auto ausiliario = int16_t(Val(campo(11, 2)));
    const QDateTime quando = GetOraeData(campo(13, 13), orologio_);
    const auto stato = int16_t(Val(campo(26, 1)));
    // A wrong length is reported but does not stop the line: the fields that could be cut are
    // still printed.
    if (s.size() != LunghezzaStringaEvento) p.errore(-1);

    // These stay 0 for a key outside the table; the error is noted and the line is still built, so
    // the event is not lost from the paper.
    int16_t ServId = 0, CodPeriferica = 0, settore = 0;
    if (chiavi_.lista().valido(chiave)) {
        const Chiave& K = chiavi_.lista()[chiave];
        ServId = K.ServId;
        CodPeriferica = K.CodPeriferica;
        settore = K.Settore;
    } else {
        p.errore(9);
    }
    QString testoZona, luogo;
    // Types 24 to 26 are described by the auxiliary number instead of the zone: type 25 with zone
    // 12 and auxiliary 3 looks up 3.
    const int32_t numero = (tipo >= 24 && tipo <= 26) ? ausiliario : zona;
    const QString pannello = descrizioni_.getDescrPer(ServId, CodPeriferica, settore, tipo, numero, testoZona, luogo);

    QString riga = OraStampa(quando.time(), opzioni_.FormatoOra);
    separatore(riga, opzioni_);
    riga += DataStampa(quando.date(), opzioni_.FormatoData);
    separatore(riga, opzioni_);
    AggiungiDescrRiga(riga, opzioni_, pannello, luogo);
    AggiungiStatoRiga(riga, opzioni_, nomi_, stato, tipo, ausiliario, testoZona);
    return FormattaColonna(riga, LarghezzaRigaStampa);
}

} // namespace korb
