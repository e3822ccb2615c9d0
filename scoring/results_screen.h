// The results screen: the report in the viewer, then store, print or return.
#pragma once

// Shows "tav.RAB" and offers "ВОЗВРАТ", "ЗАПИСЬ В БАЗУ" and "ПЕЧАТЬ" until "ВОЗВРАТ".
void ShowResults();
