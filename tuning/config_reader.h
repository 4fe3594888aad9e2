#pragma once
// Loads a gain vector from a gains file into the flight controller of its own drone when it
// starts. As a gain source it keeps the controller from installing its defaults; when no
// gains can be loaded it installs the defaults itself, so that the drone still flies.
#include <span>
#include <string>

#include "sim/gain_source.h"

class configReader : public GainSource {
public:
    void start() override;

    /// Installs `myVals` (at least 24 values) into the controller on the same object; false,
    /// with an error in the log, when there is no controller or the vector is short.
    bool writeKeysOnDMC(std::span<const float> myVals);

    /// Load the gains file when starting.
    bool readFile = false;
    /// Folder of the gains file below the desktop folder ('\' joins folder parts).
    std::string folder;
    /// The gains file's name in `folder`, without ".csv": a gains file (row 2 the gains), or a
    /// statistics file of either tuner (the genetic algorithm's holds its fitness first).
    std::string PathFileToRead;
};
