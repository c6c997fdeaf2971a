// The out-patient entry window as the window the patient displayer writes a chosen visit, walk-in
// or pending out-patient request into (its ID box, patient labels, first exam row and doctor box).
#pragma once

namespace lab::requests {

// Registers the window with the displayer; the composition root calls it once.
void registerOutpatientDisplayerHost();

}  // namespace lab::requests
