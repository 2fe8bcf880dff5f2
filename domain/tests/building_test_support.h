#pragma once

// Shared piece of the building-model tests (here and in the project database's): a container
// with one building, one storey and two rooms, entered the way the model enters its objects.

#include "modBIM.h"

#include <gtest/gtest.h>

#include <memory>

namespace domaintest {

/// What the model stores for a float without value, written out as the files hold it.
constexpr double NoValue = -987654321.99;

/// A container with one building, one storey and two rooms; AddStoreyWithRooms makes them.
struct TStoreyWithRooms {
    domain::TModelBIM Bim;
    domain::TModelBuilding* House = nullptr;
    domain::TModelFloor* Storey = nullptr;
    domain::TModelRoom* Rooms[2] = {};

    void AddStoreyWithRooms()
    {
        House = Insert(std::make_unique<domain::TModelBuilding>(&Bim, &Bim));
        Storey = Insert(std::make_unique<domain::TModelFloor>(House, &Bim));
        for (domain::TModelRoom*& room : Rooms)
            room = Insert(std::make_unique<domain::TModelRoom>(Storey, &Bim));
    }

    /// Enters the object through its InsertObject; the holding list then owns it.
    template <class T>
    T* Insert(std::unique_ptr<T> object)
    {
        EXPECT_TRUE(object->InsertObject());
        return object.release();
    }
};

} // namespace domaintest
