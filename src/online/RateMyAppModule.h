#pragma once
// The launch call of the rating prompt. The program asks nobody for a rating: the call reads and
// writes no file and shows nothing. It stays so the main window's start-up keeps its one place
// where a launch is counted.
namespace RateMyAppModule {

void Start();

} // namespace RateMyAppModule
