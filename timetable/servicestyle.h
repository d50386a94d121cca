// How each service is told apart wherever trains are drawn: its name in a train's name, its
// colour, its line width and its place in a legend; the diagram, the map and print share it.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace timetable {

// The service of a train name: its text before the first digit (Mやまびこ91号 → Mやまびこ).
QString serviceName(const QString& trainName);
// Max trains (double-deck E1系) write their service with an M before it: Mやまびこ.
bool isMaxService(const QString& service);

struct ServiceStyle {
    std::uint32_t rgb = 0x6e6e6e; // 0xRRGGBB
    double width = 1.0;           // times the drawing's plain line width
    int rank = 0;                 // legends list services by rank, so their places never change
};

// The style of a service. Services sharing a line differ in colour, and a Max service differs
// from its single-deck service in colour and width. A name no table row names is grey, last.
ServiceStyle serviceStyle(const QString& service);

// Every service with a style of its own, in legend order.
const std::vector<QString>& styledServices();

} // namespace timetable
