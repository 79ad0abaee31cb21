#pragma once
// The form on the headless services: the one way the replay driver, the tests, the soak, the
// benchmarks and the fuzz targets hand them to it.
#include <utility>

#include "platform/headless/Headless.h"
#include "shell/TForm1.h"

namespace qb {

inline FormServices HeadlessFormServices(HeadlessServices& services, GameFolders folders) {
  return FormServices{services.Mixer, services.Dialogs, services.Clock, services.Random,
                      std::move(folders)};
}

}  // namespace qb
