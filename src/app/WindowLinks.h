#pragma once
// Connects the main window's buttons and toolbar items to the windows of the other parts of the
// program. Called once at start-up, before the main window is made.
namespace App {
void InstallWindowLinks();
}
