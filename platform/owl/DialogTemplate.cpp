/*
 * Keeps the dialog templates in one registry built at first use, so registering works however
 * early in the program's start it happens.
 */
#include "DialogTemplate.h"

#include "ResourceRegistry.h"

namespace mirelo::owl {

namespace {

ResourceRegistry<DialogResource>& registry() {
    static ResourceRegistry<DialogResource> dialogs;
    return dialogs;
}

} // namespace

void RegisterDialogResources(std::vector<DialogResource> dialogs) {
    registry().add(std::move(dialogs));
}

const DialogResource* FindDialogResource(LPCSTR name) {
    return registry().find(name);
}

} // namespace mirelo::owl
