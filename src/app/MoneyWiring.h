#pragma once
// MoneyWiring: app's answer to what the money area asks of the others (MoneyNeeds, whose hooks
// it registers as it is made), through the program's controllers as they stand at each call;
// and money's own object as the table screen meets it (MoneyOnTable).
#include "money/MoneyArea.h"
#include "money/MoneyNeeds.h"

class MoneyWiring {
public:
    MoneyWiring();
    // The hooks answer for this object: it stays where it was made.
    MoneyWiring(const MoneyWiring&) = delete;
    MoneyWiring& operator=(const MoneyWiring&) = delete;

    // What money's context holds: these answers.
    MoneyNeeds needs;

    std::shared_ptr<kit::BitmapData> TintedCloth(int clothType, const kit::BitmapData& base,
                                                 const kit::Rectangle& area);
};

// The games-remaining panel steps each frame at a table before money's store and bet tab; it
// is the lobby's, which money may not include, so it steps here before money's own.
class MoneyOnTable final : public MoneyArea {
public:
    using MoneyArea::MoneyArea;
    void TableScreenFrame() override;
};
