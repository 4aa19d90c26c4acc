#pragma once

namespace velmora {

// Unit conversion factors, each evaluated in the order written so that every caller gets the
// same last bit.
class Convert {
public:
    Convert() = delete;

    static double fahrenheit(double celsius) { return celsius * 9.0 / 5.0 + 32.0; }
    static double celsius(double fahrenheit) { return (fahrenheit - 32.0) * 5.0 / 9.0; }
    static double mph(double kmh) { return kmh / 1.609344; }
    static double kmh(double mph) { return mph * 1.609344; }
    static double knots(double kmh) { return kmh / 1.852; }
    static double metersPerSecond(double kmh) { return kmh / 3.6; }
    static double millimeters(double inches) { return inches * 25.4; }
    static double inches(double millimeters) { return millimeters / 25.4; }
    static double miles(double meters) { return meters / 1609.344; }
};

} // namespace velmora
