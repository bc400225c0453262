#pragma once
// The hidden picture store of the icon catalogue, a plain object named "Icons" that is never
// shown and lives for the whole run; views copy pictures from it. It holds:
//   - the live pictures of the four icon sets, iPannello (set 1), iGenerale (set 3), iSensori
//     (set 2) and iRelay (set 6): element 0 of each exists from the start, the others are
//     made by InitIcone;
//   - the built-in pictures Img(0)..Img(18) and Default, 32 x 32 drawings of our own: the
//     state pictures, the new-alarm and walk-test-complete pictures, relay on and off, and
//     the two camera pictures (17 and 18) of the camera panel and the maps' camera icons.
// Which built-in picture a slot falls back to is the catalogue's rule (CatalogoIcone).
#include <QObject>
#include <QPixmap>
#include <QVector>
#include <array>
#include <cstdint>

namespace korb {

class Icons : public QObject {
    Q_OBJECT
public:
    static constexpr int NumImg = 19;
    // The built-in pictures of the catalogue's own rules.
    static constexpr int16_t ImgTuttiGliStati = 11, ImgNuovoAllarme = 13, ImgWalkTestFinito = 14, ImgReleAcceso = 15,
                             ImgReleSpento = 16, ImgTelecamera = 17, ImgTelecameraAttiva = 18;

    Icons();

    QVector<QPixmap> iPannello;
    QVector<QPixmap> iGenerale;
    QVector<QPixmap> iSensori;
    QVector<QPixmap> iRelay;

    // Built-in picture i, 0..18; a null picture outside.
    const QPixmap& Img(int i) const;
    const QPixmap& Default() const { return default_; }

private:
    std::array<QPixmap, NumImg> img_;
    QPixmap default_;
};

} // namespace korb
