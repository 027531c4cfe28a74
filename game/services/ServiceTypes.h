// Registration of the connectivity gate, the notification controller and the
// review prompt (module "services").
#pragma once

class TypeRegistry;

void RegisterServiceTypes(TypeRegistry& r);
