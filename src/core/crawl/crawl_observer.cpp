#include "crawl/crawl_observer.h"
