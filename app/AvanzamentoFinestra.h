#pragma once
// The progress of the long archive jobs in the status window (frmstatus): made on first use,
// shown without blocking (when the workstation shows its windows) with the job's caption,
// its gauge advanced and repainted as the job goes, since the job holds the one thread.
#include "archive/LavoriArchivio.h"
#include "base/RigheStampa.h"

#include <memory>

namespace korb {

class DisposizioneFinestre;
class frmstatus;

class AvanzamentoFinestra : public AvanzamentoLavoro {
public:
    explicit AvanzamentoFinestra(bool mostra);
    ~AvanzamentoFinestra() override;

    void Inizia(const QString& didascalia) override;
    void AvanzaStato(int n) override;
    void Termina() override;

    int valore() const { return avanzamento_.valore(); }
    frmstatus* finestra() const { return finestra_.get(); }

    // Owns the window by the main window, once there is one.
    DisposizioneFinestre* disposizione = nullptr;

private:
    bool mostra_;
    Avanzamento avanzamento_;
    std::unique_ptr<frmstatus> finestra_;
};

} // namespace korb
