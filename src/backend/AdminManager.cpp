/*
 * Matches the signed-in user's id against two lists that AddAdminFromDatabase fills together. The
 * wider list decides whether the settings test area is shown, the fetched one answers
 * IsSignedInAdmin. All three operations are reached through events attached while the component is
 * enabled.
 */
#include "backend/AdminManager.h"

#include "backend/DataBaseManager.h"

#include <algorithm>

namespace Ostrel::Admin {

namespace {

// An empty id, as when nobody is signed in, must not match an empty entry in a list.
bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return !id.empty() && std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

void AdminManager::OnEnable() {
    OnAddAdmin.attach(this, &AdminManager::AddAdminFromDatabase);
    OnCheckAdminAndActivateSettings.attach(this, &AdminManager::CheckAdminAndActivateSettings);
    OnIsSignedInAdmin.attach(this, &AdminManager::IsSignedInAdmin);
}

void AdminManager::OnDisable() {
    OnAddAdmin.detach(this, &AdminManager::AddAdminFromDatabase);
    OnCheckAdminAndActivateSettings.detach(this, &AdminManager::CheckAdminAndActivateSettings);
    OnIsSignedInAdmin.detach(this, &AdminManager::IsSignedInAdmin);
}

void AdminManager::AddAdminFromDatabase(std::string id) {
    // The copy comes first because the next line moves the id away.
    adminIDs.push_back(id);
    fetchedIDs_.push_back(std::move(id));
    CheckAdminAndActivateSettings();
}

void AdminManager::CheckAdminAndActivateSettings() {
    const std::string userId = DataBaseManager::OnGetUserID.raise();
    if (Contains(adminIDs, userId) && settingTestArea) settingTestArea->SetActive(true);
}

bool AdminManager::IsSignedInAdmin() const {
    return Contains(fetchedIDs_, DataBaseManager::OnGetUserID.raise());
}

} // namespace Ostrel::Admin
