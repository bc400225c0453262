#include "platform/Coda.h"

#include <gtest/gtest.h>

namespace korb {

TEST(Coda, GivesBackEveryStringOldestFirst) {
    Coda c;
    EXPECT_EQ(c.Conta(), 0);
    EXPECT_TRUE(c.Pesca().isEmpty());   // an empty queue gives the empty string, no crash

    // Bytes of every kind travel unchanged, the empty string included.
    const QByteArray binario("\x00\xff\x7f\r\n", 5);
    c.Aggiungi("N12001");
    c.Aggiungi(binario);
    c.Aggiungi(QByteArray());
    EXPECT_EQ(c.Conta(), 3);
    EXPECT_EQ(c.Pesca(), QByteArray("N12001"));
    c.Aggiungi("R12001");   // put back at the end while others wait
    EXPECT_EQ(c.Pesca(), binario);
    EXPECT_EQ(c.Pesca(), QByteArray());
    EXPECT_EQ(c.Pesca(), QByteArray("R12001"));
    EXPECT_EQ(c.Conta(), 0);
}

TEST(Coda, NeverDropsAnEntryWhenItGrowsLong) {
    Coda c;
    constexpr int molte = 40000;   // past the 16-bit range of the classic count
    for (int i = 0; i < molte; ++i) c.Aggiungi(QByteArray::number(i));
    EXPECT_EQ(c.Conta(), molte);
    for (int i = 0; i < molte; ++i) ASSERT_EQ(c.Pesca(), QByteArray::number(i));
    EXPECT_EQ(c.Conta(), 0);
}

} // namespace korb
