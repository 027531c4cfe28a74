#pragma once

class TypeRegistry;

// The advert controller, for scenes to create by name.
void RegisterAdsTypes(TypeRegistry& r);
