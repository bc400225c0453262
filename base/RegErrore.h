#pragma once
// The error-log front end and the step guard every routine uses.
#include "platform/Esito.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <type_traits>

namespace korb {

// Writes one entry through the log component with the four values in this order.
// Never fails its caller: a log that cannot be reached loses the entry.
void RegErrore(int16_t tipo, int16_t messaggio, int32_t numero, const QString& testo);

// A routine made of steps that each run even when an earlier one failed. The guard keeps the
// last error; when it goes out of scope with an error it logs once, through RegErrore, the
// routine's own text ("error LoadFiltri") with that error number, and forgets it.
//
//   Passi p("error LoadFiltri");
//   p.passo([&] { return db.apri(...); });     // an Esito, a bool or void
//   if (p.fallito()) return neutro;
class Passi {
public:
    explicit Passi(QString testo, int16_t messaggio = 0) : testo_(std::move(testo)), messaggio_(messaggio) {}
    Passi(const Passi&) = delete;
    Passi& operator=(const Passi&) = delete;
    ~Passi() { registra(); }

    // Runs one step; exceptions are caught and kept as the last error.
    template <class F>
    bool passo(F&& f) noexcept {
        try {
            using R = std::invoke_result_t<F>;
            if constexpr (std::is_same_v<R, void>) {
                f();
                return true;
            } else if constexpr (std::is_same_v<R, Esito>) {
                const Esito e = f();
                if (!e.ok()) errore(e);
                return e.ok();
            } else {
                const bool riuscito = static_cast<bool>(f());
                if (!riuscito) errore(Esito::errore(-1, QString()));
                return riuscito;
            }
        } catch (const std::exception& ex) {
            errore(Esito::errore(-1, QString::fromLocal8Bit(ex.what())));
        } catch (...) {
            errore(Esito::errore(-1, QString()));
        }
        return false;
    }

    void errore(const Esito& e) { ultimo_ = e.numero ? e : Esito::errore(-1, e.descrizione); fallito_ = true; }
    void errore(int32_t numero) { errore(Esito::errore(numero, QString())); }
    bool fallito() const { return fallito_; }
    const Esito& ultimo() const { return ultimo_; }

    // Logs now (if anything failed) and clears the pending error.
    void registra();
    // Forgets the pending error without logging (a failure the routine handles itself).
    void annulla() { fallito_ = false; ultimo_ = {}; }

private:
    QString testo_;
    int16_t messaggio_;
    bool fallito_ = false;
    Esito ultimo_;
};

} // namespace korb
