#pragma once

#include <QString>

namespace zanvo {

class CProducerProject;

// The VCD imager's description of the disc, "vcd.xml" in the VCD output folder: one sequence item and one
// play-back selection for each chapter that has items, its keys, numbered selections, wait and loop. False when the
// file cannot be written.
bool WriteVcdXml(const CProducerProject& project);
QString GetVcdXmlPath(const CProducerProject& project);

} // namespace zanvo
