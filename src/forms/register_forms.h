#pragma once

// Registers the factory of every window with Forms. The one place that
// includes every window's header.
void registerAllForms();
