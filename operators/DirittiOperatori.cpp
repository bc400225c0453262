/*
 * Decides whether a command is allowed by finding the operator responsible for a panel and then
 * reading that operator's rights. A panel key leads to a line: remote lines are judged by the
 * operator kept for them in server_, the others by the current one. inForza returns null where
 * nobody's rights may count, and null is read as no rights throughout. Level 0 refuses, level 1
 * allows and level 2 asks the flags of the single panel; yes is -1 and no is 0.
 */
#include "operators/DirittiOperatori.h"

namespace korb {

namespace {

bool classeValida(int16_t classe) { return classe >= 0 && classe < NumClassiComando; }

// Handed out by reference for lines without an entry, so it has to be a static object.
const Operatore& Nessuno() {
    static const Operatore n = [] {
        Operatore o;
        o.CodOperatore = CodiceNessuno;
        o.NomeCompleto = QStringLiteral(" ");
        return o;
    }();
    return n;
}

} // namespace

DirittiOperatori::DirittiOperatori(const LineeDiritti& linee, const ListaOperatori& lista, const Operatore& corrente)
    : linee_(linee), lista_(lista), corrente_(corrente) {}

const Operatore& DirittiOperatori::OperatoreServer(int linea) const {
    // find is used because server_[linea] would add an entry for each line asked about.
    const auto it = server_.find(linea);
    return it == server_.end() ? Nessuno() : it->second;
}

void DirittiOperatori::ImpostaOperatoreServer(int linea, const Operatore& op) {
    CopyOperatore(op, server_[linea]);
}

const Operatore* DirittiOperatori::inForza(const Operatore& op, bool remoto) const {
    // With no operators defined, the local "nobody" keeps the levels of its own record; on a
    // remote line it has none in either case.
    if (IsNessuno(op.CodOperatore) && (remoto || lista_.OperatoriDefiniti())) return nullptr;
    return &op;
}

const Operatore* DirittiOperatori::responsabile(const PannelloChiave& p) const {
    if (p.linea <= 0) return nullptr;
    if (linee_.LineaRemotaMON(p.linea)) return inForza(OperatoreServer(p.linea), true);
    return inForza(corrente_, false);
}

int16_t DirittiOperatori::livello(const Operatore* op, int16_t classe) {
    if (!op || !classeValida(classe)) return 0;
    const int16_t l = op->Livello[size_t(classe)];
    // A stored level outside 0 to 2, such as 3 or -1, counts as 0.
    return l >= 0 && l <= 2 ? l : int16_t(0);
}

int16_t DirittiOperatori::GetLivelloComando(int16_t chiave, int16_t classe) const {
    return livello(responsabile(linee_.Pannello(chiave)), classe);
}

int16_t DirittiOperatori::RichiedePassword(int16_t chiave, int16_t classe) {
    const PannelloChiave p = linee_.Pannello(chiave);
    const Operatore* op = responsabile(p);
    if (!op || !classeValida(classe) || op->SoloConPassword[size_t(classe)] == 0) return 0;
    // Set only when a password is required; after a 0 it still holds the line of an earlier call.
    LineaPassword = p.linea;
    return -1;
}

void DirittiOperatori::GetDirittiPeriferica(int16_t chiave, DirittiPeriferica& d) const {
    const PannelloChiave p = linee_.Pannello(chiave);
    // `d` is left untouched here, whereas CopyDirittiPeriferica clears it first.
    if (p.linea <= 0) return;
    CopyDirittiPeriferica(chiave, d, responsabile(p));
}

void DirittiOperatori::CopyDirittiPeriferica(int16_t chiave, DirittiPeriferica& d, const Operatore* op) const {
    d.classe.fill(0);
    if (!op) return;
    const PannelloChiave p = linee_.Pannello(chiave);
    // Bounded by both the count and the array size; the first entry of a panel wins.
    for (int i = 1; i <= op->NumAlcune && i <= op->Alcune.Num(); ++i) {
        const DirittiPeriferica& e = op->Alcune[i];
        if (e.ServId == p.ServId && e.CodPeriferica == p.CodPeriferica) {
            d.classe = e.classe;
            return;
        }
    }
}

int16_t DirittiOperatori::ComandoPermesso(int16_t chiave, int16_t classe) {
    const int16_t l = GetLivelloComando(chiave, classe);
    if (l == 1) return -1;
    if (l != 2) return 0;
    GetDirittiPeriferica(chiave, DirittiComando);
    // Level 2 is returned only for a valid class, so the index is in range.
    return DirittiComando.classe[size_t(classe)] == -1 ? int16_t(-1) : int16_t(0);
}

int16_t DirittiOperatori::GetLivelloComandoRete(int16_t classe) const {
    int16_t l = livello(inForza(corrente_, false), classe);
    for (int i = 1; i <= linee_.NumSeriali(); ++i) {
        if (linee_.LineaRemotaMON(i)) l = livello(inForza(OperatoreServer(i), true), classe);
        if (l != 0) break;
    }
    return l;
}

int16_t DirittiOperatori::ComandoVideoPermesso(int16_t server, int16_t camera, int16_t classe) const {
    const Operatore* op = inForza(corrente_, false);
    const int16_t l = livello(op, classe);
    // A null operator has level 0 and leaves here, so the loop below can use `op`.
    if (l == 0) return 0;
    if (l != 2) return -1;
    // Level 1 has already allowed any valid class; with level 2 only classes 6 to 8 can be granted
    // per camera.
    if (classe < 6 || classe > 8) return 0;
    for (int i = 1; i <= op->NumAlcune && i <= op->Alcune.Num(); ++i) {
        const DirittiPeriferica& e = op->Alcune[i];
        if (e.ServId == server && e.CodPeriferica == camera) return e.classe[size_t(classe)] == -1 ? int16_t(-1) : int16_t(0);
    }
    return 0;
}

int16_t DirittiOperatori::TestDirittoClasse(int n, const DirittiPeriferica& d) {
    if (n < 1 || n > NumClassiComando) return 0;
    // `n` counts from 1, so 1 reads class 0.
    return d.classe[size_t(n - 1)] == -1 ? int16_t(-1) : int16_t(0);
}

bool DirittiOperatori::DirittoAccesso(int16_t diritto) const {
    const Operatore* op = inForza(corrente_, false);
    // Any non-zero value grants access here, while panel flags count only when they are -1.
    return op && diritto >= 0 && diritto < NumDirittiAccesso && op->Accessi[size_t(diritto)] != 0;
}

} // namespace korb
