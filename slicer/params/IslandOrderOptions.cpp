#include "slicer/params/IslandOrderOptions.h"

const IslandOrderOption islandOrderOptions[islandOrderOptionCount] = {
    {0, "110xw", "[perims->loops] -> [fills]", "Start going from perimeters towards loops, then draw the fills."},
    {1, "1x10w", "[perims] -> [fills, loops]", "Start with perimeters, then draw the fills mixed with the loops."},
    {2, "1x11w", "[perims] -> [fills, loops, holes]",
        "Start with perimeters, then draw the fills with the loops and the holes."},
    {3, "000x ", "[fills] -> [loops->perims]", "Start with fills, then draw loops reaching perimeters."},
    {4, "010x ", "[fills] -> [perims->loops]", "Start with fills, then draw perimeters and do the loops after."},
    {5, "0x10 ", "[fills, loops] -> [perims]", "Start with fills and loops, then finish with the perimeters."},
    {6, "0x11 ", "[fills, loops, holes] -> [perims]",
        "Start with fills and loops and holes, then finish with the perimeters."},
    {7, "100x ", "[loops->perims] -> [fills]", "Start going from loops towards perimeters, then draw the fills."},
};

const IslandOrderOption& findIslandOrderOption(int id)
{
    for (const IslandOrderOption& o : islandOrderOptions)
        if (o.id == id)
            return o;
    return islandOrderOptions[0];
}
