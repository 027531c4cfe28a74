// Every area's registration with the type registry, in one place.
#pragma once

void RegisterAllTypes();
