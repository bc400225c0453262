/*
 * Supplies the panel tests with filled records, comparison helpers, a fake store for remote
 * controls and a folder with empty databases. pannelloPieno builds a panel whose fields differ
 * from one another, so that a swapped or lost field shows after a save and a load. comeRiletto
 * then adjusts the expected record to what the files can hold, and differenze names the fields
 * that still disagree. CartellaPeriferiche must create its two database files before it builds db
 * on them.
 */
#include "tests/peripherals/Pannelli.h"

#include "base/Routine.h"
#include "platform/Recordset.h"

#include <gtest/gtest.h>

namespace korb::test {

// Derives the fields from n, so neighbouring sensors differ and stay in range. For n = 5: NTipo 5,
// Settore 6, Livello 1, RichiestoAck -1, Zona 6, last NORL text 0005. For n = 99 the wrap gives
// NTipo 15, Settore 4 and Zona 1.
Sensore sensorePieno(int n, const QString& nome) {
    Sensore S;
    clearsensore(int16_t(n), S);
    S.Descrizione = nome;
    S.NTipo = int16_t(n % 21);
    S.Settore = int16_t(1 + n % 8);
    S.Livello = int16_t(n % 4);
    // Halves and quarters are exact in a float, so these positions can be compared with == after a
    // round trip through the file.
    S.Mappe[1] = {QStringLiteral("piano%1.bmp").arg(n), 250.5f + n, 300.25f};
    S.Mappe[2] = {QStringLiteral("esterno.bmp"), 12.0f, 14.5f + n};
    S.Mappe[3] = {QStringLiteral("tetto.bmp"), 1.0f, 2.0f};
    S.NORL = {QString(), QStringLiteral("1010"), QStringLiteral("0110"), QStringLiteral("1111"), QStringLiteral("0001"),
              QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'))};
    S.RichiestoAck = n % 2 ? -1 : 0;
    S.Azione1 = QStringLiteral("Chiamare %1").arg(n);
    S.Azione2 = QStringLiteral("Verificare");
    S.Zona = int16_t(1 + n % 99);
    return S;
}

Periferica pannelloPieno(int16_t tipo, int16_t ServId, int16_t CodPeriferica, const Impostazioni& impostazioni) {
    Periferica P;
    clearperiferica(ServId, CodPeriferica, P, impostazioni);
    P.Descrizione = QStringLiteral("Filiale %1").arg(CodPeriferica);
    P.Breve = QStringLiteral("Fil");
    P.Locazione = QStringLiteral("Via Roma 1");
    P.AbilitaReleCentrale1 = -1;
    P.Telecomandi = -1;
    P.Telecomando[2].Abilitato = -1;
    P.Telecomando[2].Descrizione = QStringLiteral("Cancello");
    // NumRegole is set by hand and has to match the two rules appended below.
    P.Telecomando[2].NumRegole = 2;
    P.Telecomando[2].Regole.aggiungi({12, CodPeriferica, 1, 4});
    P.Telecomando[2].Regole.aggiungi({14, 0, 2, -1});
    P.Telecomando[5].DisAuto = -1;
    P.IngressiAusiliari = -1;
    P.Ausiliario[2] = {0, 0, -1, -1};
    P.Ausiliario[4] = {-1, 3, 0, -1};
    P.Note = QStringLiteral("chiavi in portineria");
    P.CodUso = QStringLiteral("4711");
    P.Tipo = tipo;
    P.NumSlot = GetNumSlot(tipo);
    P.Settore[0].Attivo = IsCentraleASettori(tipo) ? 0 : -1;
    for (int s = 1; s <= NumSettori; ++s) {
        Settore& S = P.Settore[size_t(s)];
        S.Descrizione = QStringLiteral("Piano %1").arg(s);
        S.CodUso = QStringLiteral("%1").arg(1000 + s);
        S.Attivo = s % 3 ? -1 : 0;
        // Sector 4 goes without a note, so an empty text makes the round trip too.
        S.Note = s == 4 ? QString() : QStringLiteral("nota %1").arg(s);
        S.MappaTop = 10.5f + s;
        S.MappaLeft = 20.25f * s;
    }
    // Differs on purpose from sector 1, which got 11.5 and 20.25 in the loop, so that a mix-up of
    // the two positions is visible.
    P.MappaTop = 3000.5f;
    P.MappaLeft = 4000.75f;
    P.UltimaModifica = QStringLiteral("08:1502032024");

    if (!IsTalvane(tipo) && tipo != 4) {
        const int ultima = tipo == 2 ? 128 : 4;
        // Makes room up to the last sensor before any is written. Sensor 3 stays as created, which
        // leaves a gap; when ultima is 4, the loop simply writes sensor 4 twice with the same
        // values.
        NewSensore(ultima, P);
        for (int k : {1, 2, 4, ultima}) copysensore(sensorePieno(k, QStringLiteral("Zona %1").arg(k)), P.Sensori[k]);
    }
    // Read at s - 1 for types other than 6, so it covers seven slots and has to grow with any such
    // type that has more.
    static const int16_t tipiSlot[] = {SlotLinee, SlotLineeDirette, SlotCanali, SlotSemplice, SlotLinee, SlotLineeDirette, SlotCanali};
    for (int s = 1; s <= P.NumSlot; ++s) {
        Slot& S = P.Slot[size_t(s)];
        S.Descrizione = QStringLiteral("Scheda %1").arg(s);
        S.CodEprom = QStringLiteral("jb%1").arg(s);
        S.Attivo = s % 2 ? -1 : 0;
        S.Tipo = tipo == 6 ? int16_t(SlotLinee) : tipiSlot[s - 1];
        if (S.Tipo == SlotLineeDirette)
            for (int k : {1, 5, 8})
                S.SensoriDiretti[size_t(k)] = sensorePieno(k, QStringLiteral("Diretta %1.%2").arg(s).arg(k));
        if (S.Tipo == SlotCanali) S.Canale = {QString(), QStringLiteral("Canale A"), QStringLiteral("Canale B")};
        if (S.Tipo == SlotLinee) {
            for (int l = 1; l <= NumLineeSlot; ++l) {
                LineaSlot& L = S.LineaSlot[size_t(l)];
                L.Attiva = l == 1 ? -1 : 0;
                L.Descrizione = QStringLiteral("Linea %1.%2").arg(s).arg(l);
                L.NomiZone.ridimensiona(12);
                L.NomiZone[5] = QStringLiteral("Atrio");
                L.NomiZone[12] = QStringLiteral("Scale %1").arg(l);
                L.MaxZona = QStringLiteral("12");
                // List 1 gets sensors 1 and 3 with a gap at 2, and list 2 just number 99, so
                // sparse tables are tested as well as their far end.
                NewSensoreAna(3, P, s, l, 1);
                for (int k : {1, 3}) copysensore(sensorePieno(k, QStringLiteral("Sensore %1").arg(k)), L.ModuloLinea[1].Sensori[k]);
                NewSensoreAna(99, P, s, l, 2);
                copysensore(sensorePieno(99, QStringLiteral("Modulo 99")), L.ModuloLinea[2].Sensori[99]);
            }
        }
    }
    return P;
}

Periferica comeRiletto(const Periferica& P) {
    Periferica Q = P;
    if (IsCentraleASettori(P.Tipo)) {
        Q.MappaTop = P.Settore[1].MappaTop;
        Q.MappaLeft = P.Settore[1].MappaLeft;
    } else {
        Q.Settore[1].MappaTop = P.MappaTop;
        Q.Settore[1].MappaLeft = P.MappaLeft;
    }
    return Q;
}

// Fields are listed by hand: one added to Periferica must be added here too, or two unequal
// records could give an empty list.
QStringList differenze(const Periferica& a, const Periferica& b) {
    QStringList d;
#define KORB_CAMPO(c) \
    if (!(a.c == b.c)) d << QStringLiteral(#c);
    KORB_CAMPO(ServId) KORB_CAMPO(CodPeriferica) KORB_CAMPO(Descrizione) KORB_CAMPO(Breve) KORB_CAMPO(Locazione)
    KORB_CAMPO(AbilitaReleCentrale1) KORB_CAMPO(AbilitaReleCentrale2) KORB_CAMPO(Telecomandi)
    KORB_CAMPO(IngressiAusiliari) KORB_CAMPO(Note) KORB_CAMPO(CodUso) KORB_CAMPO(Tipo) KORB_CAMPO(MappaTop)
    KORB_CAMPO(MappaLeft) KORB_CAMPO(NumSensori) KORB_CAMPO(NumSlot) KORB_CAMPO(IdxSeriale) KORB_CAMPO(IdxSchedino)
    KORB_CAMPO(UltimaModifica)
#undef KORB_CAMPO
    for (size_t i = 0; i < a.Telecomando.size(); ++i)
        if (!(a.Telecomando[i] == b.Telecomando[i])) d << QStringLiteral("Telecomando(%1)").arg(i);
    for (size_t i = 0; i < a.Ausiliario.size(); ++i)
        if (!(a.Ausiliario[i] == b.Ausiliario[i])) d << QStringLiteral("Ausiliario(%1)").arg(i);
    for (size_t i = 0; i < a.Settore.size(); ++i)
        if (!(a.Settore[i] == b.Settore[i])) d << QStringLiteral("Settore(%1)").arg(i);
    for (size_t i = 0; i < a.Slot.size(); ++i)
        if (!(a.Slot[i] == b.Slot[i])) d << QStringLiteral("Slot(%1)").arg(i);
    // Tables of different length are reported as such and not compared, since the loop would run
    // past the end of a shorter b.
    if (a.Sensori.Num() != b.Sensori.Num()) d << QStringLiteral("Sensori: %1 entries, %2").arg(a.Sensori.Num()).arg(b.Sensori.Num());
    else
        for (int k = 1; k <= a.Sensori.Num(); ++k)
            if (!(a.Sensori[k] == b.Sensori[k])) d << QStringLiteral("Sensori(%1)").arg(k);
    return d;
}

// Fills in the settings but not the rules, which LoadAutoTelecom brings, so a full load needs
// both. A panel never saved here leaves P as it was.
void TelecomandiFinti::LoadListaTelecom(Periferica& P) {
    const auto chiave = qMakePair(int(P.ServId), int(P.CodPeriferica));
    if (!uscite.contains(chiave)) return;
    for (int n = 1; n <= NumTelecomandi; ++n) {
        const Telecomando& T = uscite[chiave][size_t(n)];
        P.Telecomando[size_t(n)].Abilitato = T.Abilitato;
        P.Telecomando[size_t(n)].DisAuto = T.DisAuto;
        P.Telecomando[size_t(n)].Descrizione = T.Descrizione;
    }
}

void TelecomandiFinti::LoadAutoTelecom(Periferica& P) {
    const auto chiave = qMakePair(int(P.ServId), int(P.CodPeriferica));
    if (!uscite.contains(chiave)) return;
    for (int n = 1; n <= NumTelecomandi; ++n) {
        const Telecomando& T = uscite[chiave][size_t(n)];
        P.Telecomando[size_t(n)].NumRegole = T.NumRegole;
        P.Telecomando[size_t(n)].Regole = T.Regole;
    }
}

bool TelecomandiFinti::SaveTelecom(const Periferica& P) {
    ++salvataggi;
    // Keeps the whole array, rules included, which is why SaveAutoTelecom has nothing left to
    // store.
    uscite[qMakePair(int(P.ServId), int(P.CodPeriferica))] = P.Telecomando;
    return true;
}

bool TelecomandiFinti::SaveAutoTelecom(const Periferica&) { return true; }

CartellaPeriferiche::CartellaPeriferiche() : orologio(QDateTime(QDate(2024, 2, 3), QTime(9, 5))) {
    // EXPECT and not ASSERT, because ASSERT returns from the function in a way that a constructor
    // does not allow.
    EXPECT_TRUE(creaDatabase(dir.percorso(DatabasePeriferiche::NomeModello), DatabasePeriferiche::schema(), Durata::CartellaDati).ok());
    EXPECT_TRUE(creaDatabase(dir.percorso(ModifichePeriferiche::NomeFile), ModifichePeriferiche::schema(), Durata::CartellaDati).ok());
    db = std::make_unique<DatabasePeriferiche>(dir.percorso(), int16_t(1), impostazioni, orologio);
    db->impostaTelecomandi(&telecomandi);
}

// Dumps a panel file as text, one line for a row with the table name in front, so two files can be
// compared as lists.
QStringList righeFile(const QString& percorso) {
    QStringList righe;
    Database db;
    EXPECT_TRUE(db.apri(percorso, Durata::CartellaDati).ok()) << percorso.toStdString();
    const Schema schema = DatabasePeriferiche::schema();   // kept alive for the loop
    for (const auto& t : schema.tabelle) {
        Recordset rs;
        EXPECT_TRUE(rs.apriSnapshot(db, QStringLiteral("SELECT * FROM \"%1\"").arg(t.nome)).ok());
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList celle{t.nome};
            for (const auto& c : rs.campi()) {
                const QVariant v = rs.valore(c);
                // Keeps a null apart from an empty text, which would otherwise look the same.
                celle << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            righe << celle.join(QLatin1Char('|'));
        }
    }
    // Sorting makes the result independent of the order in which rows were written.
    righe.sort();
    return righe;
}

} // namespace korb::test
