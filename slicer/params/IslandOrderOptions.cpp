/*
 * Holds the fixed table of island drawing orders and finds an entry by its id. For example,
 * "110xw" sets positions 0, 1 and 4: the perimeter group comes first, runs inwards and may get a
 * warm-up fill. Codes without the 'w' end in a blank to keep the length of five. QT_TRANSLATE_NOOP
 * only marks the titles for translation, so whoever shows one has to translate it.
 */
#include "slicer/params/IslandOrderOptions.h"

// The short forms are the titles the dialog and the hints show, translated in context "Hint".

const IslandOrderOption islandOrderOptions[islandOrderOptionCount] = {
    {0, "110xw", QT_TRANSLATE_NOOP("Hint", "[perims->loops] -> [fills]"),
        "Start going from perimeters towards loops, then draw the fills."},
    {1, "1x10w", QT_TRANSLATE_NOOP("Hint", "[perims] -> [fills, loops]"),
        "Start with perimeters, then draw the fills mixed with the loops."},
    {2, "1x11w", QT_TRANSLATE_NOOP("Hint", "[perims] -> [fills, loops, holes]"),
        "Start with perimeters, then draw the fills with the loops and the holes."},
    {3, "000x ", QT_TRANSLATE_NOOP("Hint", "[fills] -> [loops->perims]"),
        "Start with fills, then draw loops reaching perimeters."},
    {4, "010x ", QT_TRANSLATE_NOOP("Hint", "[fills] -> [perims->loops]"),
        "Start with fills, then draw perimeters and do the loops after."},
    {5, "0x10 ", QT_TRANSLATE_NOOP("Hint", "[fills, loops] -> [perims]"),
        "Start with fills and loops, then finish with the perimeters."},
    {6, "0x11 ", QT_TRANSLATE_NOOP("Hint", "[fills, loops, holes] -> [perims]"),
        "Start with fills and loops and holes, then finish with the perimeters."},
    {7, "100x ", QT_TRANSLATE_NOOP("Hint", "[loops->perims] -> [fills]"),
        "Start going from loops towards perimeters, then draw the fills."},
};

// Compares ids instead of indexing, so an id outside the table, negative ones included, cannot
// read past its end. The returned reference points into the table itself.
const IslandOrderOption& findIslandOrderOption(int id)
{
    for (const IslandOrderOption& o : islandOrderOptions)
        if (o.id == id)
            return o;
    return islandOrderOptions[0];
}
