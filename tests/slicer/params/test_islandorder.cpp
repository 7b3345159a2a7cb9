/*
 * Checks the fixed table of island orders: an entry's id is its position, so a lookup by id is an
 * index into the table, and an id outside it gets the first entry.
 */
#include "slicer/params/IslandOrderOptions.h"

#include <gtest/gtest.h>

#include <climits>

TEST(IslandOrderOptions, TableIsIndexedById)
{
    for (int i = 0; i < islandOrderOptionCount; ++i) {
        EXPECT_EQ(islandOrderOptions[i].id, i);
        EXPECT_EQ(islandOrderOptions[i].code.size(), 5);
        // Comparing addresses shows that the lookup hands out the table's own entry, not an equal
        // one.
        EXPECT_EQ(&findIslandOrderOption(i), &islandOrderOptions[i]);
        // Only the first three orders lay a warm-up fill.
        EXPECT_EQ(islandOrderOptions[i].code[4] == 'w', i <= 2) << i;
    }
    EXPECT_EQ(islandOrderOptions[2].shortForm, "[perims] -> [fills, loops, holes]");
    EXPECT_EQ(islandOrderOptions[7].description, "Start going from loops towards perimeters, then draw the fills.");
    EXPECT_EQ(islandOrderOptions[3].code, QByteArray("000x "));
}

TEST(IslandOrderOptions, UnknownIdsFallBackToTheFirst)
{
    for (int id : {8, -1, 100, INT_MIN})
        EXPECT_EQ(findIslandOrderOption(id).code, QByteArray("110xw")) << id;
}
