#pragma once
// The eight island drawing orders that the profile setting OrderId selects.
//
// A code has five characters. Positions 0 to 3 only count when they hold '1', position 4 only when it
// holds 'w'; '0', 'x' (left open by the order) and the blank all mean "not set".
//   0: perimeter group before the fills (else fills first)
//   1: perimeter group runs from the perimeter inwards (else from the innermost loop outwards)
//   2: loops leave the perimeter group and are drawn with the fills
//   3: only with 2 set: the holes are drawn with the fills too
//   4: warm-up fill before the outer perimeter (when the profile enables it)

#include <QByteArray>
#include <QString>

struct IslandOrderOption
{
    int id;
    QByteArray code; // exactly 5 characters
    QString shortForm; // bracket notation, the title in lists
    QString description; // one sentence, the tooltip
};

constexpr int islandOrderOptionCount = 8;
// Ids 0 to 7, each at the position equal to its id; constant for the life of the program.
extern const IslandOrderOption islandOrderOptions[islandOrderOptionCount];

// The first option whose id equals the argument; option 0 for any other id.
const IslandOrderOption& findIslandOrderOption(int id);
