/*
 * Prints each named neuron as a block of fixed-width tables, going from its record through indexes
 * into the network's shared tables of intrinsic currents and connections. Stored values are
 * multiplied into display units on the way out. connectionListsEnd must have returned true before
 * printListing is called, because the printing follows the links with no limit of its own.
 */
#include "lister/listing.h"

namespace lister {

namespace {

using bug::Connection;
using bug::IntrinsicCurrent;
using bug::Network;
using bug::Neuron;
using platform::Printer;

// Float fields are widened to double for the formats, as the conversions of
// formatted output take them.
double scaled(float value, double factor) {
  // Widening comes before the product, so the multiplication is done and rounded in double.
  return static_cast<double>(value) * factor;
}

void printMembrane(Printer& p, const Neuron& n) {
  printFormatted(p, "  Gmem   Cmem   Vt     Fmin   Gain\n");
  // A stored Vt of 0.05 prints as 50.0 and a Gain of 5000 as 5.0.
  printFormatted(p, "  %-6.1f %-6.1f %-6.1f %-6.1f %-6.1f\n\n", scaled(n.Gmem, 1e6),
                 scaled(n.Cmem, 1e9), scaled(n.Vt, 1000), scaled(n.Fmin, 1), scaled(n.Gain, 0.001));
}

void printIntrinsic(Printer& p, const Network& net, const Neuron& n) {
  // kNoLink marks a neuron without an intrinsic current and must be caught before it is used as an
  // index.
  if (n.intrinsic == bug::kNoLink) {
    printFormatted(p, "  Iint\n  NONE\n\n");
    return;
  }
  const IntrinsicCurrent& c = net.intrinsics[n.intrinsic];
  // The kind decides what the shared fields mean: lowParam1 and lowParam2 are threshold and base
  // here, but the limits of a range in the random kind. Only this kind prints lowParam3, and only
  // the random one prints highParam2.
  if (c.isRandom == 0) {
    printFormatted(p, "  Iint       IL     Vthr   Base   Mult   IL     Duration\n");
    printFormatted(p, "  NON-RANDOM %-6.1f %-6.1f %-6.1f %-6.2f %-6.1f %-6.1f\n\n",
                   scaled(c.LIC, 1e9), scaled(c.lowParam1, 1000), scaled(c.lowParam2, 1000),
                   scaled(c.lowParam3, 1), scaled(c.HIC, 1e9), scaled(c.highParam1, 1000));
  } else {
    printFormatted(p, "  Iint       IL     Min    Max    IL     Min    Max\n");
    printFormatted(p, "  RANDOM     %-6.1f %-6.1f %-6.1f %-6.1f %-6.1f %-6.1f\n\n",
                   scaled(c.LIC, 1e9), scaled(c.lowParam1, 1000), scaled(c.lowParam2, 1000),
                   scaled(c.HIC, 1e9), scaled(c.highParam1, 1000), scaled(c.highParam2, 1000));
  }
}

const char* sensoryName(int16_t code) {
  switch (code) {
    case bug::kLegAngleForward:
      return "LEG ANGLE FORWARD";
    case bug::kLegAngleBackward:
      return "LEG ANGLE BACKWARD";
    case bug::kAntennaContact:
      return "ANTENNA CONTACT";
    case bug::kEnergyCapacity:
      return "ENERGY CAPACITY";
    case bug::kMouthContact:
      return "MOUTH CONTACT";
    default:
      // An unlisted code gives an empty name, so its row still prints, with a blank column before
      // the parameter.
      return "";
  }
}

void printSensory(Printer& p, const Neuron& n) {
  if (n.sensoryFunction == bug::kSensoryNone) {
    printFormatted(p, "  Sensory-function\n");
    printFormatted(p, "  NONE\n\n");
  } else if (n.sensoryFunction == bug::kOdorStrength) {
    printFormatted(p, "  Sensory-function Param-1    Param-2\n");
    printFormatted(p, "  ODOR STRENGTH    %-9.4f  %-9.4f\n\n", scaled(n.sensoryParam1, 1e9),
                   scaled(n.sensoryParam2, 1e9));
  } else {
    printFormatted(p, "  Sensory-function    Param\n");
    printFormatted(p, "  %-19s %-6.1f\n\n", sensoryName(n.sensoryFunction),
                   scaled(n.sensoryParam1, 1e9));
  }
}

void printMotor(Printer& p, const Neuron& n) {
  if (n.motorType == bug::kMotorNone) {
    printFormatted(p, "  Motor-output\n  NONE\n\n");
    return;
  }
  printFormatted(p, "  Motor-output  Type    Param\n");
  const double param = scaled(n.motorParam, 1);
  if (n.motorType == bug::kMotorForce) {
    // A subtype that is neither forward nor backward prints as LATERAL.
    const char* subtype = n.motorSubtype == bug::kForceForward    ? "FORWARD"
                          : n.motorSubtype == bug::kForceBackward ? "BACKWARD"
                                                                  : "LATERAL";
    printFormatted(p, "  FORCE         %-5s %-6.1f\n\n", subtype, param);
  } else {
    // Every motor type other than none and force arrives here, and every subtype other than foot
    // prints as MOUTH.
    const char* subtype = n.motorSubtype == bug::kStateFoot ? "FOOT" : "MOUTH";
    printFormatted(p, "  STATE         %-5s %-6.1f\n\n", subtype, param);
  }
}

void printConnection(Printer& p, const Connection& c) {
  const double current = scaled(c.current, 1e9);
  const double compound = scaled(c.compoundCurrent, 1e9);
  // A direct connection has no compound part, so those columns stay empty. The state is printed
  // for gated connections alone, and every remaining type is listed as MODULATED.
  if (c.type == bug::kDirect) {
    printFormatted(p, "  %-6s    %-6.1f    DIRECT\n", c.senderName, current);
  } else if (c.type == bug::kGated) {
    printFormatted(p, "  %-6s    %-6.1f    GATED     %-6s    %-6.1f    %d\n", c.senderName, current,
                   c.compoundName, compound, c.state);
  } else {
    printFormatted(p, "  %-6s    %-6.1f    MODULATED %-6s    %-6.1f\n", c.senderName, current,
                   c.compoundName, compound);
  }
}

void printConnections(Printer& p, const Network& net, const Neuron& n) {
  printFormatted(p, "  CONNECTIONS:\n");
  if (n.connections == bug::kNoLink) return;
  printFormatted(p, "  Sending   Current   Type      Compound  Current   State\n");
  // The records of one neuron are chained by index through next, so rows come out in chain order,
  // not table order.
  for (int16_t at = n.connections; at != bug::kNoLink; at = net.connectionPool[at].next) {
    printConnection(p, net.connectionPool[at]);
  }
}

}  // namespace

bool connectionListsEnd(const Network& network) {
  for (int i = 0; i < network.neuronCount; ++i) {
    const Neuron& n = network.neurons[i];
    // Skips the same neurons as printListing does, so a circle in a list that is not printed does
    // not refuse the network. The two tests must stay alike, or an unchecked list could be
    // followed.
    if (n.name[0] == 0) continue;
    int16_t at = n.connections;
    for (int steps = 0; at != bug::kNoLink; ++steps) {
      // With 3 records, a list through all of them reaches kNoLink after 3 steps and passes; one
      // that still goes on at step 3 must have met a record twice.
      if (steps == network.connectionCount) return false;
      at = network.connectionPool[at].next;
    }
  }
  return true;
}

void printListing(Printer& printer, const std::string& fileName, const Network& network) {
  printFormatted(printer, "%s\n\n", fileName.c_str());
  for (int i = 0; i < network.neuronCount; ++i) {
    const Neuron& n = network.neurons[i];
    if (n.name[0] == 0) continue;
    printFormatted(printer, "%s\n", n.name);
    printMembrane(printer, n);
    printIntrinsic(printer, network, n);
    printSensory(printer, n);
    printMotor(printer, n);
    printConnections(printer, network, n);
    printFormatted(printer, "\n\n");
  }
}

}  // namespace lister
