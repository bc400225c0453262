#pragma once
// The module of the operators: the operator index (ListaOperatori), the operator of this
// workstation and the one before him, the operator the settings windows edit, the operator
// of each remote monitoring line's server, and the operator database (DatabaseOperatori). It
// provides the rights seam every folder asks (ServiziDiritti) through the rights checks of
// DirittiOperatori, and tells every change of the rights in force through its notices.
//
// The start-up steps that read the index (LoadListaOperatori) and make nobody current
// (InitOperatori) join the start-up with the log-in window: until then the index is not read,
// no operator is defined and nobody holds every right, as before. An index that could not be
// read counts as one with operators, so its trouble never opens every right.
//
// The password dialog is not built yet: an action whose class needs the password is refused,
// with a beep and a log entry, never carried out without it.
#include "base/Modulo.h"
#include "base/ServiziDiritti.h"
#include "operators/DatabaseOperatori.h"
#include "operators/DirittiOperatori.h"
#include "operators/ListaOperatori.h"
#include "operators/Operatore.h"
#include "platform/Esito.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace korb {

class Avvisi;
class Configurazione;
class ModuloPeriferiche;
class RegistroDatabase;
class ServiziPila;
class VistaLinee;

class ModuloOperatori : public Modulo, public ServiziDiritti {
public:
    struct Collegamenti {
        const Configurazione& cfg;        // the data folder, which holds operator.mdb
        const ModuloPeriferiche& periferiche;   // the key table
        const VistaLinee& linee;          // the lines' kinds and Remoto
        const ServiziPila& pila;          // the key of the topmost window
        Avvisi& avvisi;                   // the beep of a refused action
    };

    ModuloOperatori();
    ModuloOperatori(const ModuloOperatori&) = delete;
    ModuloOperatori& operator=(const ModuloOperatori&) = delete;

    // operator.mdb, in the data folder, readable by its owner only.
    static void DichiaraDatabase(RegistroDatabase& registro);

    void Collega(Collegamenti c) { c_.emplace(c); }

    // Start-up steps: the operator index from operator.mdb; nobody as the current and the
    // previous operator.
    Esito LoadListaOperatori();
    void InitOperatori();

    // The operator database, opened per call (DatabaseOperatori).
    Esito LoadOperatore(const QString& codice, Operatore& op, bool conDiritti) const;
    Esito LoadAlcune(Operatore& op) const;
    // Writes OperatoreInModifica (a new operator while NuovoOperatore is -1) with its
    // per-panel entries; once stored, its index row is put in again (sorted) and NuovoOperatore
    // is 0. A failed save changes neither the file nor the index.
    Esito SaveOperatore();
    // Deletes the operator of CodOperatoreInModifica with his per-panel rows.
    Esito DelOperatore();
    // The index.
    int16_t EsisteOperatore(const QString& codice) const { return lista.EsisteOperatore(codice); }
    void TogliOperatoreDaLista() { lista.Togli(CodOperatoreInModifica); }
    QString GetDescrOperatore(const QString& codice) const { return lista.GetDescrOperatore(codice); }
    // The log-in's rule that somebody can always reach the operator settings: an operator
    // without access right 0 gets it while no operator of the index holds it.
    void ApplicaNoLockOut(Operatore& op) const;

    // The operator of this workstation becomes `codice`, read with his rights, and the one
    // before becomes the previous operator; the rights in force are told.
    Esito CambiaOperatore(const QString& codice);
    // The operator logged in on the server of line `linea`; the rights in force are told.
    void ImpostaOperatoreServer(int linea, const Operatore& op);
    const Operatore& OperatoreServer(int linea) const { return diritti.OperatoreServer(linea); }

    bool ProntoChiusura() override { return true; }

    // ServiziDiritti
    bool OperatoriDefiniti() const override { return lista.OperatoriDefiniti(); }
    QByteArray CodiceOperatore() const override { return OperatoreCorrente.CodOperatore.toLatin1(); }
    bool DirittoAccesso(int16_t diritto) const override { return diritti.DirittoAccesso(diritto); }
    bool ComandiPermessi() const override { return diritti.ComandiPermessi(); }
    int16_t GetLivelloComando(int16_t chiave, int16_t classe) const override { return diritti.GetLivelloComando(chiave, classe); }
    void GetDirittiPeriferica(int16_t chiave, DirittiPeriferica& d) const override { diritti.GetDirittiPeriferica(chiave, d); }
    bool ComandoPermesso(int16_t classe) override;
    bool RichiedePassword(int16_t chiave, int16_t classe) override { return diritti.RichiedePassword(chiave, classe) != 0; }
    bool MostraPassword(int16_t richiesta) override;
    NotificheDiritti& Notifiche() override { return notifiche_; }

    ListaOperatori lista;
    Operatore OperatoreCorrente;
    Operatore OperatorePrecedente;
    Operatore OperatoreInModifica;
    QString CodOperatoreInModifica;
    int16_t NuovoOperatore = 0;
    // The checks, over the keys and lines of the connected modules (which it only refers to).
    DirittiOperatori diritti{linee_, lista, OperatoreCorrente};

private:
    // The keys and lines as the checks read them, through the connected modules.
    class Linee : public LineeDiritti {
    public:
        explicit Linee(const ModuloOperatori& m) : m_(m) {}
        PannelloChiave Pannello(int16_t chiave) const override;
        int NumSeriali() const override;
        bool LineaRemotaMON(int linea) const override;

    private:
        const ModuloOperatori& m_;
    };

    DatabaseOperatori database() const;

    std::optional<Collegamenti> c_;
    Linee linee_{*this};
    NotificheDiritti notifiche_;
};

} // namespace korb
