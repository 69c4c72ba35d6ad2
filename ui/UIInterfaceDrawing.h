#pragma once

// Makes the current runtime's renderer draw the interface (once per runtime), below the host's
// overlays; does nothing in headless runs, which have no renderer.
void EnsureInterfaceDrawn();
