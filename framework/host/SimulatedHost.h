#pragma once
// The desktop's stand-in for the phone's host: the activity (videos, vibration) and the
// analytics bridge, findable through HostJni under the class names of the settings.
// Installed by HostJni at the first class look-up.
#include <memory>

class SimulatedHostActivity;
class SimulatedAnalytics;

class SimulatedHost {
public:
    // Defines the two host classes under the names in HostSettings.
    static void Install();
    static SimulatedHostActivity& Activity();
    static SimulatedAnalytics& Analytics();
    // Fresh host objects with empty records.
    static void ResetForTests();
};
