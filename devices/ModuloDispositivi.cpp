/*
 * Joins the relays and the remote controls to their stores, their rule indexes and the executors
 * that run device rules. The constructor registers the two executors built here and Collega the
 * two handed in, so that NumNodi and Esegui reach each one by its kind. The shared fonti_ is
 * renewed before an index is rebuilt or a rule runs, and the stores get the current ServId before
 * they load or delete. Start, relay saving and panel deletion run as steps of a Passi and rebuild
 * the rule indexes they affect.
 */
#include "devices/ModuloDispositivi.h"

#include "base/RegErrore.h"
#include "base/RegistroDatabase.h"
#include "platform/Database.h"

#include <QDir>

namespace korb {

// Registration waits for the constructor body because esecutori_ is declared after the executors
// and is cleared by its own initialiser.
ModuloDispositivi::ModuloDispositivi(const QString& PercorsoConfig) : relay(schede, PercorsoConfig), telecom(PercorsoConfig) {
    RegistraEsecutore(Dispositivo::Relay, autoRelay);
    RegistraEsecutore(Dispositivo::Telecomandi, autoTelecom);
}

void ModuloDispositivi::DichiaraDatabase(RegistroDatabase& r) {
    r.Dichiara({{DatabaseRelay::NomeFile, Durata::CartellaConfigurazione, DatabaseRelay::schema(), {}},
                {DatabaseTelecom::NomeFile, Durata::CartellaConfigurazione, DatabaseTelecom::schema(), {}}});
}

void ModuloDispositivi::Collega(Collegamenti c) {
    // Built in place, since a struct with reference members cannot be assigned. The devices it
    // refers to must outlive this module.
    c_.emplace(std::move(c));
    RegistraEsecutore(Dispositivo::Telecamere, c_->telecamere);
    RegistraEsecutore(Dispositivo::VideoTape, c_->videoTape);
    autoTelecom.ImpostaAzioni(c_->azioniTelecomando);
}

void ModuloDispositivi::aggiornaFonti() {
    // Assigned into the same object both executors were constructed with, so its address must not
    // change; without links every source is null.
    fonti_ = c_ && c_->fonti ? c_->fonti() : FontiRegole{};
    fonti_.ServIdProprio = servId();
}

bool ModuloDispositivi::AvviaRelay() {
    Passi p(QStringLiteral("AvviaRelay"));
    p.passo([&] { relay.ServIdProprio = servId(); });
    p.passo([&] { relay.LoadListaRelvo(); });
    // The card count is read only after LoadListaRelvo has run, and the index is built only after
    // the last card's rules are in.
    for (int16_t c = 1; c <= schede.NumSchedeIO(); ++c) {
        p.passo([&] { relay.LoadRelays(c); });
        p.passo([&] { relay.LoadAutoRelay(c); });
    }
    p.passo([&] { CreaIndiceAutoRelay(); });
    p.passo([&] {
        // With a card present this needs the links, so Collega must come before AvviaRelay.
        if (schede.NumSchedeIO() > 0) c_->menu.MostraMenuRelay();
    });
    p.passo([&] { uscite.InitRelvo(); });
    return true;
}

Esito ModuloDispositivi::RegRelay(int16_t scheda, int16_t numero) {
    Passi p(QStringLiteral("Error reg. relay "));
    // The card is tested first, as Punti can be indexed only on a valid card.
    if (!schede.ListaSchedeIO.valido(scheda) || !schede.ListaSchedeIO[scheda].Punti.valido(numero)) {
        const Esito e = Esito::errore(9, QStringLiteral("RegRelay: no relay %1 of card %2").arg(numero).arg(scheda));
        p.errore(e);
        return e;
    }
    Esito primo;
    // The braced list makes both saves run, in order, before the loop looks at either result;
    // rules are thus written even if the relay's row fails, and primo keeps the earlier failure.
    for (const Esito& e : {relay.SaveRelay(scheda, numero), relay.SaveAutoRelay(scheda, numero)})
        if (!e.ok() && primo.ok()) primo = e;
    // Rebuilt even after a failed save, because the card table already holds the edit.
    p.passo([&] { CreaIndiceAutoRelay(); });
    return primo;
}

void ModuloDispositivi::CreaIndiceAutoRelay() {
    aggiornaFonti();
    autoRelay.CreaIndiceAutoRelay();
}

int16_t ModuloDispositivi::NumNodi(Dispositivo d) const {
    const EsecutoreRegole* e = esecutori_[size_t(d)];
    return e ? e->NumNodi() : int16_t(0);
}

Esito ModuloDispositivi::Esegui(Dispositivo d, int16_t t, int16_t P, int16_t S, int16_t N, int16_t on) {
    EsecutoreRegole* e = esecutori_[size_t(d)];
    // A kind with no executor yet counts as success with nothing done, just as NumNodi gives 0 for
    // it.
    if (!e) return {};
    aggiornaFonti();
    return e->Esegui(t, P, S, N, on);
}

void ModuloDispositivi::CreaIndiceAutoTelecom() {
    aggiornaFonti();
    autoTelecom.CreaIndiceAutoTelecom(c_ && c_->tipoWKS ? c_->tipoWKS() : int16_t(0));
}

void ModuloDispositivi::LoadListaTelecom(Periferica& P) {
    // Set at each call, since servId() gives 0 until the workstation's own row has been read.
    telecom.ServIdProprio = servId();
    telecom.LoadListaTelecom(P);
}

void ModuloDispositivi::LoadAutoTelecom(Periferica& P) {
    telecom.ServIdProprio = servId();
    telecom.LoadAutoTelecom(P);
}

bool ModuloDispositivi::SaveTelecom(const Periferica& P) {
    telecom.ServIdProprio = servId();
    return telecom.SaveTelecom(P).ok();
}

bool ModuloDispositivi::SaveAutoTelecom(const Periferica& P) {
    telecom.ServIdProprio = servId();
    return telecom.SaveAutoTelecom(P).ok();
}

Esito ModuloDispositivi::DelPerifericaDispositivi(int16_t ServId, int16_t CodPeriferica) {
    Passi p(QStringLiteral("Error DelPeriferica"));
    const int16_t proprio = servId();
    relay.ServIdProprio = telecom.ServIdProprio = proprio;
    p.passo([&] { return relay.DelRegolePeriferica(ServId, CodPeriferica); });
    p.passo([&] { return telecom.DelTelecom(ServId, CodPeriferica); });
    // Runs even when a store step failed, so the rules in memory go in any case.
    p.passo([&] { return DimenticaPeriferica(ServId, CodPeriferica); });
    return p.fallito() ? p.ultimo() : Esito{};
}

// The rules in memory: a rule naming the panel would fire for a new panel with its number and
// be written back at the relay's next save.
Esito ModuloDispositivi::DimenticaPeriferica(int16_t ServId, int16_t CodPeriferica) {
    Passi p(QStringLiteral("Error DelPeriferica"));
    const int16_t proprio = servId();
    for (SchedaIO& S : schede.ListaSchedeIO)
        for (PuntoRelay& R : S.Punti) {
            // The rules to keep are gathered in their old order: of three rules with the second
            // naming the panel, the first and third become 1 and 2.
            TabellaUno<RegolaAuto> restanti;
            for (int i = 1; i <= R.NumRegole && i <= R.Regole.Num(); ++i) {
                const RegolaAuto& A = R.Regole[i];
                // A rule with ServId 0 belongs to this workstation: with own server 2, a rule (0,
                // 7) matches a deletion of panel 7 on server 2.
                const int16_t server = A.ServId ? A.ServId : proprio;
                if (!(server == ServId && A.CodPeriferica == CodPeriferica)) restanti.aggiungi(A);
            }
            if (restanti.Num() != R.NumRegole) {
                R.Regole = std::move(restanti);
                // The count follows the new list, because other code reads rules 1..NumRegole.
                R.NumRegole = int16_t(R.Regole.Num());
            }
        }
    p.passo([&] { CreaIndiceAutoRelay(); });
    p.passo([&] { CreaIndiceAutoTelecom(); });
    return p.fallito() ? p.ultimo() : Esito{};
}

} // namespace korb
