// The quadcopter simulation tools: headless flights, the flight envelope, explorations, the
// tuners, and a window to watch the simulation.
#include "commands.h"

int main(int argc, char** argv) {
    return dronesimMain(argc, argv);
}
