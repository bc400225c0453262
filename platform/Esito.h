#pragma once
// The outcome of a platform operation: 0 for success, otherwise an error number and a
// description. Numbers follow the classic database and device codes the rest of the system
// tests for (3186 a record locked by another user), so callers can log them unchanged.
#include <QString>
#include <cstdint>

namespace korb {

namespace codici {
constexpr int32_t FileNonTrovato = 53;       // a file that must exist is missing
constexpr int32_t PercorsoNonValido = 76;    // a name or path that is refused
constexpr int32_t PortaNonDisponibile = 8002; // serial port number or device unusable
constexpr int32_t PortaGiaAperta = 8005;      // open already, here or by another program
constexpr int32_t PortaNonAperta = 8018;      // an operation valid only while the port is open
constexpr int32_t ErrorePorta = 8020;         // reading, writing or a modem line of an open port failed
constexpr int32_t ImpostazioniNonValide = 380; // invalid property value (settings text)
constexpr int32_t DatabaseNonValido = 3343;  // unrecognised database format
constexpr int32_t DatabaseNonAperto = 3420;  // object no longer set
constexpr int32_t RecordBloccato = 3186;     // locked by another user: retried
constexpr int32_t TabelleBloccate = 3211;    // table in use
constexpr int32_t CampoNonTrovato = 3265;    // item not found in this collection
constexpr int32_t NessunRecordCorrente = 3021;
constexpr int32_t ErroreSql = 3075;          // a statement the engine refused
constexpr int32_t ErroreIO = 3043;           // disk or network error
constexpr int32_t ErroreStampante = 482;
constexpr int32_t FileEsistente = 58;        // a file that must not exist yet is there
constexpr int32_t SenzaModifica = 3020;      // Update or field set without AddNew or Edit
constexpr int32_t SoloLettura = 3027;        // a snapshot cannot be changed
} // namespace codici

struct Esito {
    int32_t numero = 0;
    QString descrizione;

    bool ok() const { return numero == 0; }
    explicit operator bool() const { return ok(); }

    static Esito riuscito() { return {}; }
    static Esito errore(int32_t n, QString d) { return {n, std::move(d)}; }
};

} // namespace korb
