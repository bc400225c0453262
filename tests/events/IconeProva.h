#pragma once
// A picture catalogue for the event windows' tests: picture n is a plain square of n + 1
// pixels a side, so the picture shown tells which slot was asked for; the tooltips asked for
// are recorded. Header only.
#include "events/finestre/IconeGenerali.h"

#include <QLabel>
#include <QPixmap>
#include <vector>

namespace korb::test {

class IconeProva : public IconeGenerali {
public:
    struct Descrizione {
        QLabel* etichetta;
        int16_t indice;
        int top, left, dimensione;
        int16_t tipo;
    };

    QPixmap iGenerale(int16_t n) const override {
        if (n < 0 || n > icone::MaxIconaGenerale) return {};
        QPixmap p(n + 1, n + 1);
        p.fill(Qt::red);
        return p;
    }
    void MostraDescrIcona(QLabel& etichetta, int16_t indice, int top, int left, int dimensione, int16_t tipo) override {
        descrizioni.push_back({&etichetta, indice, top, left, dimensione, tipo});
        etichetta.show();
    }

    std::vector<Descrizione> descrizioni;
};

} // namespace korb::test
