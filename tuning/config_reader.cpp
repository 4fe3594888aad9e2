/*
 * Puts a set of gains into the flight controller on the same object at start, from a file below
 * the desktop folder if one is asked for, otherwise the defaults. Both routes go through
 * writeKeysOnDMC, which logs the reason when nothing is installed.
 */
#include "tuning/config_reader.h"

#include "sim/drone_movement_controller.h"
#include "tuning/data_reader.h"
#include "tuning/experiment_path.h"
#include "tuning/gain_vector.h"

void configReader::start() {
    bool installed = false;
    if (readFile) {
        const std::string path = joinExperimentName(folder, PathFileToRead);
        world().log().info(path);
        const dataReader::Result table = dataReader::readFile(world().folders().desktop, path);
        switch (table.outcome) {
        case dataReader::Outcome::Read:
            if (writeKeysOnDMC(table.gains())) {
                installed = true;
                world().log().info("file readed");
            }
            break;
        case dataReader::Outcome::Missing:
            world().log().error("Check the filename, " + path + "- not found");
            break;
        case dataReader::Outcome::Unreadable:
            world().log().error("The gains file cannot be read: " + table.error);
            break;
        }
        readFile = false;
    }
    // A file that was read but whose gains were refused, such as a vector that is too short, also
    // ends here, because installed is set only after a successful write.
    if (!installed && getComponent<droneMovementController>() != nullptr) {
        // The controller left its loops to this loader; without them it could not fly.
        world().log().info("configReader on \"" + object().path() + "\": flying with the default gains");
        writeKeysOnDMC(gainVector::defaults());
    }
}

bool configReader::writeKeysOnDMC(std::span<const float> myVals) {
    droneMovementController* dmc = getComponent<droneMovementController>();
    std::string error = "there is no droneMovementController on its object";
    // The null test comes first because install takes the controller by reference; in that case
    // error keeps its preset text.
    if (dmc == nullptr || !gainVector::install(*dmc, myVals, &error)) {
        world().log().error("configReader on \"" + object().path() + "\" installs no gains: " + error);
        return false;
    }
    return true;
}
