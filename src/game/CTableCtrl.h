#pragma once
// CTableCtrl: the registry of the 50 tables with the rules controller.
class CTableCtrl {
public:
    static constexpr int NUM_TABLES = 50;
};
