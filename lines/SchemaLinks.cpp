/*
 * Describes the tables of the links database as data: each call of schema() builds the five table
 * layouts anew and returns them together, without opening a file. Two small helpers make the
 * columns, one for integers and one for text.
 */
#include "lines/SchemaLinks.h"

namespace korb {

namespace {

// The 0 is the column's default value; testo below passes none.
SchemaCampo intero(const char* nome) { return SchemaCampo(QString::fromLatin1(nome), TipoCampo::Intero, 0); }
SchemaCampo testo(const char* nome) { return SchemaCampo(QString::fromLatin1(nome), TipoCampo::Testo); }

} // namespace

Schema SchemaLinks::schema() {
    // Baude, Parita, DataBit and StopBit are text while Porta and TimeOut are integers, so code
    // that needs them as numbers must convert them.
    const SchemaTabella config{
        QStringLiteral("Config"),
        {testo("tipo"), testo("Descrizione"), intero("IDseriale"), intero("Porta"), testo("Baude"), testo("Parita"),
         testo("DataBit"), testo("StopBit"), intero("Remoto"), intero("TimeOut"), intero("MA0"), intero("MA1"),
         intero("MA2"), intero("MA3"), intero("livello"), intero("conferma"), testo("MK")},
        {}};
    const SchemaTabella schedini{
        QStringLiteral("Schedini"),
        {intero("IdSeriale"), testo("Descrizione"), intero("IdScheda"), testo("IndPAD"), intero("timeout"),
         testo("FiltroEventi"), intero("SA0"), intero("SA1"), intero("SA2"), intero("SA3"), intero("Remoto"),
         intero("livello"), intero("conferma"), testo("MK")},
        {}};
    const SchemaTabella cfgWks{
        QStringLiteral("CfgWKS"),
        {testo("Descrizione"), testo("DBPath"), intero("IdWKS"), intero("tipoWKS"), intero("livello"),
         intero("conferma"), testo("MK")},
        {}};
    // A panel is bound to at most one station.
    const SchemaTabella controls{
        QStringLiteral("Controls"),
        {intero("ServId"), intero("codperiferica"), intero("idseriale"), intero("idscheda")},
        {QStringLiteral("ServId"), QStringLiteral("codperiferica")}};
    // Unlike Controls, this table has no idseriale column and its last list is empty.
    const SchemaTabella terminals{
        QStringLiteral("terminals"), {intero("ServId"), intero("codperiferica"), intero("idscheda")}, {}};
    return Schema{{config, schedini, cfgWks, controls, terminals}};
}

} // namespace korb
