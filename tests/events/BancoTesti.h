#pragma once
// The Banco keys with the texts that event descriptions use: the language texts, the
// event-type names, and the special-zone texts with code 601 named "Incendio".
#include "Banco.h"
#include "platform/Database.h"
#include "platform/Testi.h"

namespace korb::test {

struct BancoTesti : Banco {
    BancoTesti() {
        Testi::istanza().Init(650, dir.percorso());
        nomi.LoadNomiEventi(Testi::istanza());
        EXPECT_TRUE(creaDatabase(dir.percorso(Suoni::NomeFileOriel9), Suoni::schemaOriel9(), Durata::CartellaConfigurazione).ok());
        Database d;
        EXPECT_TRUE(d.apri(dir.percorso(Suoni::NomeFileOriel9), Durata::CartellaConfigurazione).ok());
        EXPECT_TRUE(d.esegui("INSERT INTO evid (eventcode, outputevid1) VALUES (601, 'Incendio')").ok());
        suoni.LoadOriel9(1);
    }
    QString nome(int t) const { return nomi.nome(t); }
};

} // namespace korb::test
