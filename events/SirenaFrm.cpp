#include "events/SirenaFrm.h"

namespace korb {

SirenaFrm::SirenaFrm(Suono& suono, QObject* parent) : QObject(parent), suono_(suono) {
    setObjectName(QStringLiteral("SirenaFrm"));
    suono_.impostaGestoreFine([this](Suono::Fine f) { Sirena_Done(f); });
}

SirenaFrm::~SirenaFrm() { suono_.impostaGestoreFine({}); }

SirenaFrm::Modo SirenaFrm::CheckSirena() const { return suono_.InCorso() ? Modo::InRiproduzione : Modo::Fermo; }

void SirenaFrm::ChiudiSirena() { suono_.Ferma(); }

Esito SirenaFrm::PlaySirena() {
    // The player closes what it holds before it opens the new file.
    return suono_.Suona(file_, ripeti_ != 0);
}

void SirenaFrm::StopSirena() { suono_.Ferma(); }

void SirenaFrm::SetSirena(const QString& File, int16_t tipo, int16_t Ripeti) {
    if (tipo == 0) tipoDispositivo_ = QStringLiteral("WaveAudio");
    file_ = File;
    ripeti_ = Ripeti;
}

void SirenaFrm::Sirena_Done(Suono::Fine fine) {
    if (fine == Suono::Fine::Completato && ripeti_ != 0) {
        if (PlaySirena().ok()) return;
        fine = Suono::Fine::NonRiproducibile;   // the file went away between two plays
    }
    if (allaFine) allaFine(fine);
}

} // namespace korb
