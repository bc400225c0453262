// The command window's rules: buttons by panel kind, key state and rights, what each click
// sends or opens, the password hand-over, opening and closing on the window stack; the
// actions on a key with their pending counters; and the window over the model.
#include "events/FlagChiavi.h"
#include "events/finestre/frmComandi.h"
#include "platform/Testi.h"
#include "tests/events/Banco.h"
#include "tests/events/BancoComandi.h"
#include "ui_frmComandi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <set>

namespace korb::test {
namespace {

// Each expected string has 18 characters, one per button from 0 to 17. Plain panels show 0 to 6
// and 9, family panels show 11, 12 and 15 to 17, and 13 and 14 appear when their relay output is
// set. Not being ready disables 1, 2, 3 and 6; being armed disables 4 and, except on kind 2, also
// 5. The two effects add up, so a kind 1 panel that is armed and not ready keeps only 0 and 9
// enabled.
TEST(ModelloComandi, BottoniPerTipoDiCentraleEStatoDellaChiave) {
    using Stato = std::function<void(BancoFinestraComandi&)>;
    struct Caso {
        const char* nome;
        int16_t tipo;
        Stato stato;
        QString atteso;   // per button: "-" hidden, "1" enabled, "0" disabled
    } casi[] = {
        {"kind 0 at rest", 0, {}, "1111111--1--------"},
        {"kind 1 at rest", 1, {}, "1111111--1--------"},
        {"kind 4 is no family panel", 4, {}, "1111111--1--------"},
        {"kind 3: the family buttons", 3, {}, "-----------11--111"},
        {"kind 5", 5, {}, "-----------11--111"},
        {"kind 6", 6, {}, "-----------11--111"},
        {"relay outputs 1 and 2 set", 0,
         [](BancoFinestraComandi& b) { b.P(7).AbilitaReleCentrale1 = b.P(7).AbilitaReleCentrale2 = -1; },
         "1111111--1---11---"},
        {"relay output 2 of a family panel", 5, [](BancoFinestraComandi& b) { b.P(7).AbilitaReleCentrale2 = -1; },
         "-----------11-1111"},
        {"not ready: the arming buttons disabled", 0, [](BancoFinestraComandi& b) { b.S(7).Evento2 = -1; },
         "1000110--1--------"},
        {"armed kind 0: multiple exclusion and exclusion disabled", 0, [](BancoFinestraComandi& b) { b.S(7).Inserita = -1; },
         "1111001--1--------"},
        {"armed kind 2: exclusion still enabled", 2, [](BancoFinestraComandi& b) { b.S(7).Inserita = -1; },
         "1111011--1--------"},
        {"armed and not ready", 1, [](BancoFinestraComandi& b) { b.S(7).Inserita = b.S(7).Evento2 = -1; },
         "1000000--1--------"},
        {"a family panel ignores the key state", 5, [](BancoFinestraComandi& b) { b.S(7).Inserita = b.S(7).Evento2 = -1; },
         "-----------11--111"},
        {"a key whose panel is unknown: nothing to send", 0, [](BancoFinestraComandi& b) { b.chiavi.voci.erase(7); },
         "------------------"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoFinestraComandi b;
        b.P(7).Tipo = c.tipo;
        // Cases at rest carry an empty function, and calling one would throw.
        if (c.stato) c.stato(b);
        // The buttons are worked out when the window opens, so the kind and the state have to be
        // in place before this call.
        b.modello.CaricaComandi();
        EXPECT_EQ(b.bottoni(), c.atteso);
    }
}

// While Evento17 or Evento42 is set, button 0 keeps the enabled state it had before, whatever the
// rights now say. The other arming buttons are still recalculated.
TEST(ModelloComandi, DurantelaProgrammazioneIBottoniTengonoLoStato) {
    BancoFinestraComandi b;
    // Level 0 for class 1 disables button 0, which gives the later steps a state to hold on to.
    b.operatori.livello[1] = 0;
    b.modello.CaricaComandi();
    EXPECT_EQ(b.bottoni(), "0111111--1--------");
    // The right is given back here, yet button 0 must remain disabled until both events are clear.
    b.operatori.livello[1] = 1;
    b.S(7).Evento17 = -1;
    b.S(7).Evento2 = -1;   // the arming buttons still follow Evento2
    b.modello.SetBottoniComandi();
    EXPECT_EQ(b.bottoni(), "0000110--1--------");
    // The events are swapped between two updates, so Evento42 is shown to hold the button on its
    // own.
    b.S(7).Evento17 = 0;
    b.S(7).Evento42 = -1;
    b.modello.SetBottoniComandi();
    EXPECT_EQ(b.bottoni(), "0000110--1--------");
    // With neither event set the restored right takes effect and button 0 is enabled, while 1, 2,
    // 3 and 6 stay disabled by Evento2.
    b.S(7).Evento42 = 0;
    b.modello.SetBottoniComandi();
    EXPECT_EQ(b.bottoni(), "1000110--1--------");
}

// Class 0 governs buttons 4, 5 and 15 to 17, class 1 button 0, class 2 the arming buttons 1, 2, 3
// and 6, class 3 the relays 13 and 14, class 4 button 11 and class 5 button 12. Level 0 denies the
// class, level 1 grants it whatever the flag says, and level 2 leaves it to the operator's flag
// for the panel. Class 6 changes no button here.
TEST(ModelloComandi, DirittiPerClasseDiComando) {
    struct Caso {
        int16_t classe, livello;
        bool flag;         // the operator's flag of the class on this panel
        QString kind0, kind5;
    } casi[] = {
        {0, 0, true, "1111001--1---11---", "-----------1111000"},
        {1, 0, true, "0111111--1---11---", "-----------1111111"},
        {2, 0, true, "1000110--1---11---", "-----------1111111"},
        {3, 0, true, "1111111--1---00---", "-----------1100111"},
        {4, 0, true, "1111111--1---11---", "-----------0111111"},
        {5, 0, true, "1111111--1---11---", "-----------1011111"},
        {6, 0, true, "1111111--1---11---", "-----------1111111"},
        {2, 2, false, "1000110--1---11---", "-----------1111111"},
        {4, 2, false, "1111111--1---11---", "-----------0111111"},
        {0, 2, false, "1111001--1---11---", "-----------1111000"},
        {2, 2, true, "1111111--1---11---", "-----------1111111"},
        {2, 1, false, "1111111--1---11---", "-----------1111111"},
        {2, 7, true, "1000110--1---11---", "-----------1111111"},   // not a level: nothing granted
    };
    for (const Caso& c : casi) {
        for (int16_t tipo : {int16_t(0), int16_t(5)}) {
            SCOPED_TRACE(testing::Message() << "class " << c.classe << " level " << c.livello << " flag " << c.flag
                                            << " kind " << tipo);
            BancoFinestraComandi b;
            b.P(7).Tipo = tipo;
            // Both relays are set so that buttons 13 and 14 are visible; otherwise the class 3
            // rows could show no difference.
            b.P(7).AbilitaReleCentrale1 = b.P(7).AbilitaReleCentrale2 = -1;
            b.operatori.livello[c.classe] = c.livello;
            // Flags are stored as -1 for true and 0 for false.
            b.operatori.flag[size_t(c.classe)] = c.flag ? -1 : 0;
            b.modello.CaricaComandi();
            EXPECT_EQ(b.bottoni(), tipo == 0 ? c.kind0 : c.kind5);
        }
    }
    // Nobody logged in while operators exist: the walk test, which has no class, is disabled too.
    BancoFinestraComandi b;
    // The levels are still those that grant everything, so button 9 alone reacts to the missing
    // login.
    b.operatori.permessi = false;
    b.modello.CaricaComandi();
    EXPECT_EQ(b.bottoni(), "1111111--0--------");
}

// A plain command is C, the key in three digits, the button number plus one in two digits and then
// its parameters: button 2 on key 7 starts C00703. Both relays share code 11 and differ in the
// parameter, 0011 or 0021. When the button's class requires a password, nothing is queued and the
// request number goes to the dialog instead: relay 1 asks with 33, and buttons 11, 12 and 15 to 17
// ask with 41 to 45.
TEST(ModelloComandi, OgniBottoneLaSuaAzioneOLaPassword) {
    struct Caso {
        const char* nome;
        int16_t chiave, bottone;
        std::vector<int> conPassword;
        QStringList coda, finestre, mittente;
        QList<int16_t> password;
        bool nessunDialogo;
    } casi[] = {
        {"0 disarm", 7, 0, {}, {"C007010001OP010105"}, {"Pop", "AttivaTop"}, {}, {}, true},
        {"2 arm type 2", 7, 2, {}, {"C007030001OP010105"}, {"Pop", "AttivaTop"}, {}, {}, true},
        {"6 arm type 4", 7, 6, {}, {"C007070001OP010105"}, {"Pop", "AttivaTop"}, {}, {}, true},
        {"4 multi-field command straight to the line", 7, 4, {}, {}, {"Pop", "AttivaTop"}, {"M 7 OP01 105"}, {}, true},
        {"5 opens the exclusion window in its place", 7, 5, {}, {}, {"Togli", "Esclusione", "AttivaTop"}, {}, {}, false},
        {"9 walk test asks no password", 7, 9, {0, 1, 2, 3, 4, 5}, {"C007100001OP010105"}, {"Pop", "AttivaTop"}, {}, {},
         true},
        {"13 relay 1", 7, 13, {}, {"C007110011OP010105"}, {"Pop", "AttivaTop"}, {}, {}, true},
        {"14 relay 2", 7, 14, {}, {"C007110021OP010105"}, {"Pop", "AttivaTop"}, {}, {}, true},
        {"13 with the password of class 3", 7, 13, {3}, {}, {"Pop", "AttivaTop"}, {}, {33}, true},
        {"1 with the password of class 2", 7, 1, {2}, {}, {"Pop", "AttivaTop"}, {}, {1}, true},
        {"0 with the password of class 1", 7, 0, {1}, {}, {"Pop", "AttivaTop"}, {}, {0}, true},
        {"5 with the password of class 0", 7, 5, {0}, {}, {"Togli", "AttivaTop"}, {}, {5}, false},
        {"11 family command 12", 8, 11, {}, {"H00812000001OP010105"}, {"Pop", "AttivaTop"}, {}, {}, true},
        {"12 family command 13", 8, 12, {}, {"H00813000001OP010105"}, {"Pop", "AttivaTop"}, {}, {}, true},
        {"15 modular exclusion", 8, 15, {}, {}, {"Pop", "PEsclusione 0", "AttivaTop"}, {}, {}, false},
        {"16 modular inclusion", 8, 16, {}, {}, {"Pop", "PEsclusione -1", "AttivaTop"}, {}, {}, false},
        {"17 include all zones", 8, 17, {}, {"H00817210051OP010105", "H00817001501OP010105"}, {"Pop", "AttivaTop"}, {}, {}, true},
        {"11 password", 8, 11, {4}, {}, {"Pop", "AttivaTop"}, {}, {41}, true},
        {"12 password", 8, 12, {5}, {}, {"Pop", "AttivaTop"}, {}, {42}, true},
        {"15 password", 8, 15, {0}, {}, {"Pop", "AttivaTop"}, {}, {43}, false},
        {"16 password", 8, 16, {0}, {}, {"Pop", "AttivaTop"}, {}, {44}, false},
        {"17 password", 8, 17, {0}, {}, {"Pop", "AttivaTop"}, {}, {45}, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoFinestraComandi b;
        b.P(7).AbilitaReleCentrale1 = b.P(7).AbilitaReleCentrale2 = -1;
        b.operatori.conPassword = c.conPassword;
        b.finestre.chiaveSotto = c.chiave;
        // Button 17 queues one command per zone in this order. Zone 21105 is sent as 21005 and
        // zone 150 as 00150, each followed by a 1.
        b.esclusioni.zone[8] = {21105, 150};   // the lists' exclusions of key 8, newest first
        b.modello.CaricaComandi();
        // Opening the window has already recorded its own calls, which are dropped so that only
        // those of the click are compared.
        b.finestre.chiamate.clear();
        b.modello.ComandoButton_Click(c.bottone);
        EXPECT_EQ(b.coda(), c.coda);
        EXPECT_EQ(b.finestre.chiamate, c.finestre);
        EXPECT_EQ(b.mittente.inviati, c.mittente);
        EXPECT_EQ(b.operatori.richieste, c.password);
        // The flag stays false for buttons 5, 15 and 16, with or without a password, because what
        // they open takes over the task of setting it.
        EXPECT_EQ(b.stato.NessunDialogo, c.nessunDialogo);
        // Whether the button sends, opens a window or asks for the password, the command window is
        // closed afterwards.
        EXPECT_FALSE(b.modello.ComandiAperto());
    }
}

// The dialog is handed the action as it stood at the click: run later, while the window works
// on another key, it still commands the panel it was asked for, and leaves the window's key.
TEST(ModelloComandi, LAzioneAffidataAllaPasswordValePerLaChiaveDelClic) {
    BancoFinestraComandi b;
    b.operatori.conPassword = {1};
    b.finestre.chiaveSotto = 7;
    b.modello.CaricaComandi();
    b.modello.ComandoButton_Click(0);
    ASSERT_EQ(b.operatori.azioni.size(), 1u);
    const AzioneProtetta a = b.operatori.azioni[0];
    // The action carries its own request number, key and class, so running it does not depend on
    // what the window holds by then.
    EXPECT_EQ(a.richiesta, 0);
    EXPECT_EQ(a.chiave, 7);
    EXPECT_EQ(a.classe, 1);
    // The click alone must queue nothing; the command appears once the action is run.
    EXPECT_TRUE(b.coda().isEmpty());

    // The window is moved to key 8 before the action runs, so a command built from the window's
    // current key would start with C008 or H008 and be noticed.
    b.finestre.chiaveSotto = 8;
    b.modello.CaricaComandi();
    ASSERT_TRUE(a.esegui());
    EXPECT_EQ(b.coda(), QStringList{"C007010001OP010105"});
    EXPECT_EQ(b.modello.PerifericaComandi(), 8);
}

// Buttons that cannot do their work stay visible but disabled. Without a sender this covers all
// visible buttons, even those that open a window. A missing window disables just the buttons that
// open it: 5 on a plain panel, 15 and 16 on a family panel. Button 17 stays enabled there because
// it sends commands and opens nothing.
TEST(ModelloComandi, BottoniSenzaMittenteOSenzaFinestraDisabilitati) {
    using Stato = std::function<void(BancoFinestraComandi&)>;
    struct Caso {
        const char* nome;
        int16_t tipo;
        Stato stato;
        QString atteso;
    } casi[] = {
        {"every window there", 0, {}, "1111111--1---11---"},
        {"a line without a sender: no command at all", 0, [](BancoFinestraComandi& b) { b.mittente.senzaMittente = {7}; },
         "0000000--0---00---"},
        {"the same for a family panel", 5, [](BancoFinestraComandi& b) { b.mittente.senzaMittente = {7}; },
         "-----------00-0000"},
        {"no exclusion window", 0, [](BancoFinestraComandi& b) { b.finestre.assenti = {AzioneFinestra::Esclusione}; },
         "1111101--1---11---"},
        {"no modular exclusion window", 5,
         [](BancoFinestraComandi& b) { b.finestre.assenti = {AzioneFinestra::PEsclusione}; }, "-----------11-1001"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoFinestraComandi b;
        b.P(7).Tipo = c.tipo;
        // Relay 1 is set on the plain panel only, so button 13 stays hidden in the family cases.
        b.P(7).AbilitaReleCentrale1 = c.tipo == 0 ? -1 : 0;
        b.P(7).AbilitaReleCentrale2 = -1;
        if (c.stato) c.stato(b);
        b.modello.CaricaComandi();
        EXPECT_EQ(b.bottoni(), c.atteso);
    }
}

// Every path of every button ends with the "no dialog" flag set again, so that later events
// still raise their views, unless button 5, 15 or 16 has shown the window (or the password
// dialog) that sets it back itself.
TEST(ModelloComandi, OgniPercorsoDeiBottoniRimetteNessunDialogo) {
    // The ways are a direct action, a password dialog that appears, one that is not available,
    // windows that fail when opened, windows known to be absent and a line without a sender. The
    // last two are known beforehand and disable buttons; a failing window shows up only after the
    // click.
    enum class Via { Azione, Password, PasswordAssente, FinestraGuasta, FinestreAssenti, SenzaMittente };
    for (int16_t tipo : {int16_t(0), int16_t(5)}) {
        for (Via via : {Via::Azione, Via::Password, Via::PasswordAssente, Via::FinestraGuasta, Via::FinestreAssenti,
                        Via::SenzaMittente}) {
            for (int i = 0; i < ModelloComandi::NumBottoni; ++i) {
                SCOPED_TRACE(testing::Message() << "kind " << tipo << " way " << int(via) << " button " << i);
                BancoFinestraComandi b;
                b.P(7).Tipo = tipo;
                b.P(7).AbilitaReleCentrale1 = b.P(7).AbilitaReleCentrale2 = -1;
                // Requiring the password for all six classes sends every button that has a class
                // through the dialog.
                if (via == Via::Password || via == Via::PasswordAssente) b.operatori.conPassword = {0, 1, 2, 3, 4, 5};
                b.operatori.dialogoPassword = via != Via::PasswordAssente;
                const std::set<AzioneFinestra> tutte{AzioneFinestra::Esclusione, AzioneFinestra::Disabilita,
                                                     AzioneFinestra::PEsclusione};
                if (via == Via::FinestraGuasta) b.finestre.guaste = tutte;
                if (via == Via::FinestreAssenti) b.finestre.assenti = tutte;
                if (via == Via::SenzaMittente) b.mittente.senzaMittente = {7};
                b.modello.CaricaComandi();
                // Opening clears the flag, so the check at the end shows that it was really set
                // again and had not simply stayed set.
                ASSERT_FALSE(b.stato.NessunDialogo);
                // Read before the click, because the click closes the window and the expectations
                // below need the state the operator saw.
                const bool usabile = b.modello.bottone(i).visibile && b.modello.bottone(i).abilitato;
                b.modello.ComandoButton_Click(i);
                // A click on a hidden or disabled button leaves the window open; it is then closed
                // by hand, which must restore the flag too.
                EXPECT_EQ(b.modello.ComandiAperto(), !usabile);
                if (b.modello.ComandiAperto()) b.modello.ChiudiComandiButton_Click();
                // The flag may remain cleared only if a window or the password dialog was really
                // shown. Button 5 with a failing window must therefore end with the flag set, just
                // like an ordinary command.
                const bool finestraMostrata = (i == 5 || i == 15 || i == 16) && usabile && (via == Via::Azione || via == Via::Password);
                EXPECT_EQ(b.stato.NessunDialogo, !finestraMostrata);
            }
        }
    }
}

TEST(ModelloComandi, ComandoMultiploSenzaMittenteRifiutatoAncheDalDialogoPassword) {
    // The texts are loaded first because the expected notice is built from the text table.
    Testi::istanza().Init(650, QString());
    BancoFinestraComandi b;
    b.mittente.senzaMittente = {7};
    // The key is set directly on the actions, since no command window is opened in this test.
    b.azioni.PerifericaComandi = 7;
    CatturaLog log;
    // The way the password dialog takes after a correct password, past the window's buttons.
    EXPECT_FALSE(b.azioni.EseguiComandoFinestra(4, "OP01", 105));
    EXPECT_TRUE(b.mittente.inviati.isEmpty());
    // A refusal has to leave one log entry and one notice naming the key, besides returning false.
    EXPECT_EQ(log.totale(), 1) << log.riassunto().toStdString();
    EXPECT_EQ(b.zone.avvisi, QStringList{Testi::istanza().Testo(ComandiInCoda::TestoSenzaMittente) + " | chiave 7"});
    // The same call succeeds once the sender is back, so the refusal came from the missing sender
    // and not from the arguments.
    b.mittente.senzaMittente.clear();
    EXPECT_TRUE(b.azioni.EseguiComandoFinestra(4, "OP01", 105));
    EXPECT_EQ(b.mittente.inviati, QStringList{"M 7 OP01 105"});
}

// The first two cases change the state after opening without refreshing the buttons, so the click
// itself has to check again and not rely on what is shown. Valid buttons run from 0 to 17, which
// makes 18 the first number out of range.
TEST(ModelloComandi, BottoneNonDisponibileNonFaNulla) {
    struct Caso {
        const char* nome;
        int16_t bottone;
        std::function<void(BancoFinestraComandi&)> dopoApertura;
    } casi[] = {
        {"disabled by the key state, changed after opening", 1, [](BancoFinestraComandi& b) { b.S(7).Evento2 = -1; }},
        {"rights taken away after opening", 0, [](BancoFinestraComandi& b) { b.operatori.livello[1] = 0; }},
        {"hidden for the panel kind", 11, {}},
        {"never shown", 10, {}},
        {"out of range", 18, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        BancoFinestraComandi b;
        b.modello.CaricaComandi();
        // This has to follow the opening: applied earlier, the change would already be seen when
        // the buttons are first worked out.
        if (c.dopoApertura) c.dopoApertura(b);
        b.finestre.chiamate.clear();
        b.modello.ComandoButton_Click(c.bottone);
        EXPECT_TRUE(b.coda().isEmpty());
        EXPECT_TRUE(b.finestre.chiamate.isEmpty());
        // A refused click also leaves the window open, so the operator can choose another button.
        EXPECT_TRUE(b.modello.ComandiAperto());
    }
}

// Opening pushes the window on the stack and shows its key; closing pops it and activates the
// window below. The flag is false just while the window is open.
TEST(ModelloComandi, AperturaEChiusuraSullaPilaDelleFinestre) {
    BancoFinestraComandi b;
    b.modello.CaricaComandi();
    EXPECT_EQ(b.modello.PerifericaComandi(), 7);
    EXPECT_TRUE(b.modello.ComandiAperto());
    EXPECT_FALSE(b.stato.NessunDialogo);
    EXPECT_EQ(b.modello.Didascalia(), Testi::istanza().Testo(240) + " chiave 7");
    // Without an argument the push carries -1 and the key is taken from the window underneath;
    // with one, as in the later opening, the push carries that key.
    EXPECT_EQ(b.finestre.chiamate, (QStringList{"Push 3 -1", "Periferiche 7"}));

    b.finestre.chiamate.clear();
    b.modello.ChiudiComandiButton_Click();
    EXPECT_EQ(b.finestre.chiamate, (QStringList{"Pop", "AttivaTop"}));
    EXPECT_TRUE(b.stato.NessunDialogo);
    EXPECT_FALSE(b.modello.ComandiAperto());
    b.finestre.chiamate.clear();
    // A second close must not pop again, or it would take another window off the stack.
    b.modello.ChiudiComandiAttiva();   // already closed: the stack is left alone
    EXPECT_TRUE(b.finestre.chiamate.isEmpty());

    b.modello.CaricaComandi(8);   // for a given key
    EXPECT_EQ(b.modello.PerifericaComandi(), 8);
    EXPECT_EQ(b.finestre.chiamate, (QStringList{"Push 3 8", "Periferiche 8"}));
    EXPECT_EQ(b.bottoni(), "-----------11--111");
    b.modello.ChiudiComandiAttiva();
    EXPECT_FALSE(b.modello.ComandiAperto());

    // A command for a key without a line is logged by the queue; the window still closes.
    b.chiavi.aggiungi(9, 0, 0);
    b.finestre.chiaveSotto = 9;
    b.modello.CaricaComandi();
    CatturaLog log;
    b.modello.ComandoButton_Click(2);
    EXPECT_FALSE(b.modello.ComandiAperto());
    EXPECT_GE(log.totale(), 1);
    // Button 2 normally starts the wait for event 5. With nothing queued no such event can be
    // expected, so the counter has to remain 0.
    EXPECT_EQ(b.statiRicevitore.Attesa(9, 5), 0);   // nothing left pending for a command that was not queued
}

TEST(ModelloComandi, EventoDellaChiaveAggiornaIBottoniAFinestraAperta) {
    // Unlike the click on a stale button, this checks the display: the window stays open and one
    // refresh turns off buttons 1, 2, 3 and 6.
    BancoFinestraComandi b;
    b.modello.CaricaComandi();
    EXPECT_EQ(b.bottoni(), "1111111--1--------");
    b.S(7).Evento2 = -1;   // dispatch of a not-ready event of the key
    b.modello.SetBottoniComandi();
    EXPECT_EQ(b.bottoni(), "1000110--1--------");
}

// The key table of the event engine seen as the lines see it.
class ChiaviBanco : public ServiziRicevitore {
public:
    // Only a reference to the bench is kept, so the bench has to outlive this object.
    explicit ChiaviBanco(Banco& b) : b_(b) {}
    int16_t NumChiavi() const override { return b_.chiavi.NumChiavi(); }
    const Chiave* chiave(int16_t k) const override { return b_.chiavi.chiave(k); }
    int16_t GetKeyPAD(int16_t l, int16_t s, int16_t u) const override { return b_.chiavi.GetKeyPAD(l, s, u); }
    // Gives null both for an unknown key and for a key whose panel index is not valid, so the
    // table is never read with a bad index. The pointer leads into the bench's table and is not a
    // copy.
    const Periferica* PerifericaChiave(int16_t k) const override {
        const Chiave* C = b_.chiavi.chiave(k);
        return C && b_.liste.ListaPerOnLine.valido(C->IdxPerOnLine) ? &b_.liste.ListaPerOnLine[C->IdxPerOnLine] : nullptr;
    }
    // All keys report board 1, which is enough here because the test uses key 1 alone.
    int16_t IdSchedaChiave(int16_t) const override { return 1; }
    QByteArray GetCodUsoKey(int16_t k) const override { return b_.chiavi.GetCodUsoKey(k); }

private:
    Banco& b_;
};

// Each arming or disarming command sets the counter of the event that would confirm it to 5 and
// clears the other four, so at most one confirmation is awaited per key. The confirming event then
// clears its own counter.
TEST(AzioniComandi, ContatoriPendentiFinoAllEventoCheLiConferma) {
    Banco b;
    ChiaviBanco chiavi(b);
    TabellaUno<StatoSeriale> stati;
    stati.ridimensiona(2);
    // The table is indexed from 1. Each queue has to be initialised before use, and one that fills
    // up grows.
    for (int l = 1; l <= 2; ++l) InitCodaStringhe(stati[l].codaComandi, CapacitaCodaComandi, CodaPiena::Cresce, "comandi");
    MittenteRegistrato mittente;
    Configurazione parametri;
    ZoneSelezionate servizi;
    CodeComandi code(stati);
    ComandiInCoda coda({chiavi, code, mittente, parametri, servizi, servizi});
    OperatoriFinti operatori;
    FinestreComandiFinte finestre;
    ConfigWKS wks;
    // These two numbers form the 0105 at the end of the expected strings.
    wks.IdHi = 1;
    wks.IdLo = 5;
    AzioniComandi azioni({coda, mittente, b.stati, operatori, wks, finestre, b.eventi});

    // The counters are the receiver bus's, by key.
    using R = StatoChiaveRicevitore;
    // A reference, so the checks below see the counters change as commands are sent.
    R& attese = *b.statiRicevitore.stato(1);
    struct Caso {
        int16_t bottone;
        // A pointer to member lets each case name its counter, and one loop can then compare it
        // with the other four.
        int16_t R::*contatore;
        QByteArray stringa;
    } casi[] = {
        {0, &R::Attesa20, "C001010001OP010105"}, {1, &R::Attesa4, "C001020001OP010105"},
        {2, &R::Attesa5, "C001030001OP010105"},  {3, &R::Attesa6, "C001040001OP010105"},
        {6, &R::Attesa7, "C001070001OP010105"},
    };
    const std::initializer_list<int16_t R::*> tutti{&R::Attesa20, &R::Attesa4, &R::Attesa5, &R::Attesa6, &R::Attesa7};
    azioni.PerifericaComandi = 1;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.bottone);
        // Starting from 3 makes both effects visible: the chosen counter must be set to 5 and the
        // others must really be cleared to 0.
        for (auto f : tutti) attese.*f = 3;
        // Button 0 has a call of its own; InviaComandoPendente serves 1, 2, 3 and 6.
        if (c.bottone == 0) azioni.InviaComando1(0);
        else azioni.InviaComandoPendente(c.bottone);
        // Taking the string out also empties the queue, so the next case reads its own command.
        EXPECT_EQ(PescaDaCoda(stati[1].codaComandi), c.stringa);
        for (auto f : tutti) EXPECT_EQ(attese.*f, f == c.contatore ? 5 : 0);
    }
    // These buttons have no confirming event, and the call must ignore them without queueing
    // anything.
    for (int16_t altro : {0, 4, 5, 7, 9, 17}) azioni.InviaComandoPendente(altro);
    EXPECT_EQ(stati[1].codaComandi.NumVoci, 0);

    // The panel reports the state asked for: the counter is cleared.
    FlagChiavi flag(b.chiavi, b.stati, b.coda, b.notifiche, b.eventi);
    azioni.InviaComandoPendente(2);
    EXPECT_EQ(attese.Attesa5, 5);
    // Event 5 confirms the command of button 2, whose counter was raised to 5 just before.
    flag.SetEvento5(OraBanco, 1);
    EXPECT_EQ(attese.Attesa5, 0);
}

// The window keeps no rules of its own: visibility, enabling and caption must match the model, and
// a click goes back through the model, which closes the window.
TEST(frmComandi, FinestraMostraIlModelloEIlClicInviaIlComando) {
    Testi::istanza().Init(650, QString());
    BancoFinestraComandi b;
    b.P(7).AbilitaReleCentrale1 = -1;
    // The window is created over the model while that is still closed, so it has to stay hidden
    // until the model opens.
    frmComandi w(b.modello);
    EXPECT_FALSE(w.isVisible());
    b.modello.CaricaComandi();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.ui().PanelComandi->title(), Testi::istanza().Testo(240) + " chiave 7");
    EXPECT_EQ(w.ComandoButton(0)->text(), "Disarm");
    EXPECT_EQ(w.ui().ChiudiComandiButton->text(), "Close");
    for (int i = 0; i < ModelloComandi::NumBottoni; ++i) {
        SCOPED_TRACE(i);
        // The comparison takes in the hidden buttons too, so a button the model hides cannot
        // remain on screen.
        EXPECT_EQ(w.ComandoButton(i)->isVisible(), b.modello.bottone(i).visibile);
        EXPECT_EQ(w.ComandoButton(i)->isEnabled(), b.modello.bottone(i).abilitato);
    }
    // Only relay 1 was set on the panel, so 13 is shown and 14 is not.
    EXPECT_TRUE(w.ComandoButton(13)->isVisible());
    EXPECT_FALSE(w.ComandoButton(14)->isVisible());

    w.ComandoButton(2)->click();
    EXPECT_FALSE(w.isVisible());
    // Reading the queue also empties it, which lets the last check of the test expect nothing
    // after Escape.
    EXPECT_EQ(b.coda(), QStringList{"C007030001OP010105"});

    // The same window object is opened again, so closing must have hidden it in a way that allows
    // reuse.
    b.modello.CaricaComandi();
    ASSERT_TRUE(w.isVisible());
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the result can be checked at once without
    // running the event loop.
    QApplication::sendEvent(&w, &esc);   // Escape works as the close button
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(b.modello.ComandiAperto());
    EXPECT_TRUE(b.coda().isEmpty());
}

} // namespace
} // namespace korb::test
