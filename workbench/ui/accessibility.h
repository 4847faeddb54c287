#pragma once
// Screen readers read our own instruments through these interfaces.

namespace qiro {
// Registers the accessibility factory for the instrument widgets; call once.
void installInstrumentAccessibility();
} // namespace qiro
