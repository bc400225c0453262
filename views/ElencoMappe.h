#pragma once
// The map list the operator picks a map from (reception window, server map window): one entry
// per server with panels on line (except on a stand-alone workstation), then one per map file
// of each key, slot and slot line, panel by panel. The list is rebuilt whole; no entry is ever
// edited on its own.
#include "base/TabellaUno.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/Periferica.h"

#include <QAbstractListModel>
#include <QSet>
#include <set>
#include <QString>
#include <cstdint>
#include <functional>
#include <tuple>

namespace korb {

struct VoceMappa {
    QString Titolo;
    QString File;
    int16_t Chiave = -1;       // key of the panel (or of the sensor's sector); 0 = server map
    int16_t Gruppo = 0;        // slot on a modular panel
    int16_t SottoGruppo = 0;   // line 1..2 of that slot; 0 for direct lines and plain panels

    bool operator==(const VoceMappa&) const = default;
};

// What the list is built from: the workstation's role, the on-line panels and the keys.
class FontiMappe {
public:
    virtual ~FontiMappe() = default;
    virtual int16_t tipoWKS() const = 0;
    virtual const TabellaUno<Periferica>& perOnLine() const = 0;
    virtual const Chiave* chiave(int16_t k) const = 0;
    virtual int16_t GetKeyDaServPer(int16_t ServId, int16_t CodPeriferica, int16_t subunit) const = 0;
};

// A stored map name that may be shown: a bare name in the map folder, with no "/", "\" or "..".
bool NomeMappaValido(const QString& file);

class ElencoMappe {
public:
    explicit ElencoMappe(const FontiMappe& fonti) : fonti_(fonti) {}

    int16_t NumMappe() const { return int16_t(voci_.Num()); }
    const TabellaUno<VoceMappa>& voci() const { return voci_; }
    // Entry n, or a cleared entry (logged) when n is not one.
    VoceMappa voce(int n) const { return voci_.valore(n, "ElencoMappe"); }

    void ClearListaMappe();
    static void ClearVoceMappa(VoceMappa& v) { v = VoceMappa{}; }
    void AddVoceMappa(const QString& Titolo, const QString& File, int16_t Chiave, int16_t Gruppo, int16_t SottoGruppo);
    // Rebuilds the list from the panels on line, then tells the listener (the combos' model).
    void UpdateListaMappe();
    // The sensor's map places not yet listed for its key (plain panel) or slot line (modular).
    void AddMappeSensore(int16_t per, int16_t gruppo, int16_t sottoGruppo, const Sensore& S);

    // Called after every rebuild.
    void AlCambio(std::function<void()> f) { cambio_ = std::move(f); }

private:
    // An entry's identity for "already listed": panel (server and number), file, and the
    // sector of its key (sector panels) or its slot and line (modular panels); -1 elsewhere.
    using Identita = std::tuple<int16_t, int16_t, QString, int16_t, int16_t>;

    const FontiMappe& fonti_;
    TabellaUno<VoceMappa> voci_;
    std::set<Identita> elencate_;
    QSet<QString> rifiutate_;   // refused names, logged once each
    std::function<void()> cambio_;
};

// The list as the map combos show it: the title, else the file; the item data is the entry
// index. An entry whose window is not available is shown disabled.
class ModelloListaMappe : public QAbstractListModel {
public:
    ModelloListaMappe(const ElencoMappe& elenco, std::function<bool(const VoceMappa&)> disponibile, QObject* parent = nullptr)
        : QAbstractListModel(parent), elenco_(elenco), disponibile_(std::move(disponibile)) {}

    // Refills the model from the list (the combos' LoadListaMappe).
    void LoadListaMappe();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const ElencoMappe& elenco_;
    std::function<bool(const VoceMappa&)> disponibile_;
    TabellaUno<VoceMappa> righe_;
};

} // namespace korb
